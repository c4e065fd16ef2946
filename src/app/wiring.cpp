/*
 * Fills the hooks and hands the stage a function for each battle and lobby scene that adds its
 * nodes to the canvas it is given.
 */
#include "app/wiring.h"

#include "battle/scene/battle_scene.h"
#include "campaign/commands/command_controller.h"
#include "core/store/datacenter.h"
#include "menus/scenes.h"
#include "multiplayer/battle/client_link.h"
#include "multiplayer/battle/multiplayer_l2.h"
#include "multiplayer/lobby/lobby.h"
#include "story/script_content.h"
#include "ui/toolkit/info_panels.h"

namespace quorvel {

void WireGame(Stage& stage) {
  Datacenter::CreateContent = ScriptContent::CreateContent;
  RegisterToolkitTemplates(stage);
  RegisterMenuScenes(stage);
  // The inner Add is an argument of the outer one, so the l1_logic node is added first and l1_cmd
  // is built with the result.
  stage.RegisterScene(l1_logic::kScene,
                      [](Node& canvas) { canvas.Add<l1_cmd>("commands", canvas.Add<l1_logic>("campaign")); });
  stage.RegisterScene(l2_battle_logic::kScene, [](Node& canvas) { canvas.Add<l2_battle_logic>("battle"); });
  stage.RegisterScene(MultiplayL1::kScene, [](Node& canvas) { canvas.Add<MultiplayL1>("lobby"); });
  // A hook like CreateContent above: MultiplayerL2 gets its link through a function set here.
  MultiplayerL2::MakeLink = ClientLink::ToRunningClient;
  stage.RegisterScene(MultiplayerL2::kScene, [](Node& canvas) { canvas.Add<MultiplayerL2>("netbattle"); });
}

}  // namespace quorvel
