#pragma once

#include "engine/base/event.h"
#include "engine/scene/node.h"

namespace quorvel {

// Applies the chosen orientation and scales each scene's canvas to the screen.
class DeviceHelper : public Node {
 public:
  enum class ORIENTATION { LANDSCAPE = 0, PORTRAIT = 1 };

  // Raised after every scene load and every choice of orientation, changed or not.
  static inline Event<> OnOrientationChange;

  static DeviceHelper& Instance();

  ORIENTATION myOrientation() const;
  void SetOrientation(ORIENTATION orientation);

  // A window has no notch, so its safe area is all of it; a developer may simulate margins, in pixels. Measured when
  // the service wakes, and not again when the orientation changes.
  void MeasureSafeArea(Insets margins = {});

  Rect UISafeArea;  // in canvas units
  Vec2 UIScreenSize;
  float UI2SCREEN = 1;
  float SCREEN2UI = 1;

 private:
  void Awake() override;
  void Update() override;
  void UpdateCanvas();

  Subscription scene_loaded_;
};

}  // namespace quorvel
