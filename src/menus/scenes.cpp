/*
 * Ties scene names to the screen classes that `Stage` builds for them. The names must match those
 * given to `LoadScene` and `LeadTo` elsewhere, such as "loadgame" and "startscene".
 */
#include "menus/scenes.h"

#include "menus/custom_faction.h"
#include "menus/faction_list.h"
#include "menus/game_mode.h"
#include "menus/game_options.h"
#include "menus/officer_menu.h"
#include "menus/save_load.h"
#include "menus/start_menu.h"
#include "menus/story_list.h"

namespace quorvel {
namespace {

template <typename Screen>
void Register(Stage& stage, const std::string& scene) {
  // The lambda keeps its own copy of the name, which also becomes the name of the screen's node.
  stage.RegisterScene(scene, [scene](Node& canvas) { canvas.Add<Screen>(scene); });
}

}  // namespace

void RegisterMenuScenes(Stage& stage) {
  Register<StartScene>(stage, "startscene");
  Register<GameMode>(stage, "gamemode");
  Register<SelectStory>(stage, "selectstory");
  Register<CusGroupCfg>(stage, "CustomGroupCfg");
  Register<SelectGroup>(stage, "selectgroup");
  Register<StoryCfg>(stage, "storycfg");
  Register<SaveLoad>(stage, "loadgame");
  Register<Newhero>(stage, "newhero");
}

}  // namespace quorvel
