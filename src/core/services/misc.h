#pragma once

#include <functional>
#include <string>

#include "engine/scene/stage.h"

namespace quorvel {

enum class SceneTransStyle { FADE = 0, MASIC = 1 };

struct Misc {
  // Every scene change of the game goes through here. MASIC is the blinds.
  static void LoadScene(std::string scene_name, SceneTransStyle style = SceneTransStyle::FADE);
  // The blinds without a scene change: `report` hears Hold while the screen is covered and In once it is back.
  static void ZTransEffect(std::function<void(CoverPhase)> report);
  // A byte count such as "1.5 KB"; "-" for a negative one.
  static std::string GracefulSize(float value);
};

}  // namespace quorvel
