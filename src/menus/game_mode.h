#pragma once

#include "menus/menu_parts.h"

namespace quorvel {

// The scene "gamemode": a built-in story, a random start or a downloaded story.
class GameMode : public MenuPage {
 public:
  GameMode();

 private:
  void StartAtRandom();
};

}  // namespace quorvel
