#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// Ripples a picture of the map view, for the illusion stratagem. It lays itself over that view.
class ui_fullscreen_effect : public Node {
 public:
  explicit ui_fullscreen_effect(Node& view);

  Task<> Play(float interval);
  Task<> TestCapture();
  Task<> TestCapture2() { return Play(2); }
  static Bitmap CaptureScreen();

  // The strength of the ripple: from 0 to 1 and back during a play.
  float Radius() const { return radius_; }
  void Draw(Painter& painter, Vec2 own_size) override;

 private:
  Node& mapview;
  std::vector<SharedBitmap> strips_;  // from the top
  float radius_ = 0;
};

// Makes its parent blink.
class ui_flash : public Node {
 public:
  void SetEnable(bool b);

  bool m_bflash = true;
  float m_inteval = 1;
  float m_alpha_min = 0.5f, m_alpha_max = 1;

 private:
  void Update() override;
};

// A tiled picture that drifts, in tiles a second.
class ui_imageuvmove : public Image {
 public:
  ui_imageuvmove(Sprite tile, Vec2 tiles_per_second);

  Vec2 speed;

 private:
  void Update() override { tile_offset += speed * Scheduler::Current().DeltaTime(); }
};

// A picture repeated at one of its pixels for each of the screen's.
class ui_rawimage : public Image {
 public:
  using Image::Image;
  void Draw(Painter& painter, Vec2 own_size) override;
};

// A picture that lets taps through, as every plain one does.
using ui_image = Image;

// A text whose colour runs from top to bottom.
class ui_text_gradient : public Text {
 public:
  ui_text_gradient(std::string content, TextStyle look, Color topColor = kWhite, Color bottomColor = kBlack);
};

// Fills its parent but for the strips outside the screen's safe area, which it masks in portrait.
class ui_safearea : public Node {
 private:
  void Awake() override;
};

// Scales the canvas by its height on a screen much wider than the design, else by its width.
class ui_screenadpt : public Node {
 private:
  void Awake() override;
};

// Shows in the log that its scene has started.
class ui_debug : public Node {
 private:
  void Start() override;
};

}  // namespace quorvel
