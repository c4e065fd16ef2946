/*
 * Boots the real game for a test and brings it to a known point: the touch screen, the start menu
 * or a story behind an empty scene. Each of these starts with Boot, since the store is loaded by
 * then.
 */
#include "drivers/game/game_driver.h"

#include "core/store/datacenter.h"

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

bool ReportsSomethingMissing(const std::string& warning) {
  return warning.starts_with("missing glyph") || warning.starts_with("could not find the language id key");
}

GameDriver& GameDriver::Boot() {
  Until([this] { return CanTap("touch_to_start"); });
  return *this;
}

DataStory& GameDriver::StartBareStory(int sid) {
  Boot().stage().RegisterScene("bare", [](Node&) {});
  // The empty scene replaces the touch screen before the story is selected.
  stage().LoadSceneNow("bare");
  Datacenter& store = Datacenter::Instance();
  if (!store.SelectStory(sid, true) || !store.ActiveStory(true)) throw Failure("the story cannot be played");
  return CurrentStory();
}

GameDriver& GameDriver::ToStartMenu() {
  Boot().Tap("touch_to_start").UntilScene("startscene");
  return *this;
}

}  // namespace quorvel
