#include "drivers/game/game_driver.h"

namespace quorvel {
namespace {

GameOptions WithTestDefaults(GameOptions options, const Path& scratch_folder) {
  if (options.data_dir.empty()) options.data_dir = scratch_folder;
  if (!options.seed) options.seed = 1;
  return options;
}

}  // namespace

detail::DrivenGame::DrivenGame(GameOptions options)
    : driven(WithTestDefaults(std::move(options), scratch_folder.path())) {}

GameDriver& GameDriver::Boot() {
  Until([this] { return CanTap("touch_to_start"); });
  return *this;
}

GameDriver& GameDriver::ToStartMenu() {
  Boot().Tap("touch_to_start").UntilScene("startscene");
  return *this;
}

}  // namespace quorvel
