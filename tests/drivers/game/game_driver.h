#pragma once

#include "app/game.h"
#include "drivers/stage/stage_driver.h"

namespace quorvel {

struct DataStory;

namespace detail {

// A base class, so that the stage exists before the driver that uses it.
struct DrivenGame {
  explicit DrivenGame(GameOptions options);

  TemporaryFolder scratch_folder;
  Game driven;
};

}  // namespace detail

// The real game without a window: in English, with seed 1 and in an empty data folder unless the options say
// otherwise. To restart a game, give two drivers, one after the other, the same `data_dir`.
class GameDriver : private detail::DrivenGame, public StageDriver {
 public:
  explicit GameDriver(GameOptions options = {}) : DrivenGame(std::move(options)), StageDriver(driven.stage()) {}

  Game& game() { return driven; }

  // Runs the boot up to its touch screen; the store is then loaded.
  GameDriver& Boot();
  // Boots and touches the screen.
  GameDriver& ToStartMenu();
  // Boots and puts a story in play behind an empty scene, for widgets that are tried on their own.
  DataStory& StartBareStory(int sid);
};

// Whether a logged warning tells of a text, glyph or picture that the screen lacks.
bool ReportsSomethingMissing(const std::string& warning);

}  // namespace quorvel
