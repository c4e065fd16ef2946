/*
 * Holds the table of developer cases and opens the chosen one. `FindDevCase` picks an entry by
 * scene and name, and `LaunchDevScene` sets the language and calls the entry's `open`. A harness
 * case installs `TestMode`, plants a story and loads a game scene, while a tool case registers its
 * own scene builder and loads that. `DescribeDevScenes` prints the same table as indented text.
 */
#include "devtools/launcher.h"

#include <stdexcept>

#include "campaign/turn/controller.h"
#include "core/store/datacenter.h"
#include "core/store/run_mode.h"
#include "devtools/battle_cases.h"
#include "devtools/campaign_cases.h"
#include "devtools/debug_panels.h"
#include "devtools/frame_exporter.h"
#include "devtools/map_viewers.h"
#include "devtools/staging.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

// Lays the debug panels over the campaign and the battle whenever one of them loads.
class TestMode : public Node {
 public:
  explicit TestMode(Stage& stage) {
    RunMode::l1_test = RunMode::l2_test = true;
    // The handler runs on each scene load, including later changes between campaign and battle,
    // and adds the panel for whichever logic exists at that time.
    scene_loaded_ = stage.scene_loaded.Subscribe([&stage] {
      if (l1_logic::Instance()) stage.Canvas().Add<CampaignDebugPanel>("debug");
      if (l2_battle_logic* battle = l2_battle_logic::Instance()) stage.Canvas().Add<BattleDebugPanel>("debug", *battle);
    });
  }

 private:
  // Kept as a member so that the subscription lasts as long as this node, which `HarnessCase` puts
  // among the persistent ones.
  Subscription scene_loaded_;
};

// A case that cannot be planted leaves the untouched story on the campaign map.
DevCase HarnessCase(const char* scene, const char* name, void (*plant)(), Task<> (*afterwards)() = nullptr) {
  // The lambda copies plain pointers, so `scene` and `name` must outlive the table; the string
  // literals and scene constants passed below do.
  return {scene, name, [=](Stage& stage) {
            // Comes first, so that the run mode flags are set before planting and the subscription
            // is in place before the first scene loads.
            stage.Persistent().Add<TestMode>("test_mode", stage);
            try {
              plant();
            } catch (const MissingRecord& missing) {
              LogError(Format("{0} is not planted: {1}", name, missing.what()));
              // Without a current story the campaign map would have nothing to show, so the error
              // goes on to the caller.
              if (!Datacenter::Instance().CurStory) throw;
              // This return also skips `afterwards`, which counts on a planted case. A battle case
              // falls back to the campaign scene too.
              return stage.LoadSceneNow(l1_logic::kScene);
            }
            stage.LoadSceneNow(scene);
            if (afterwards) stage.StartAsync(afterwards);
          }};
}

DevCase ToolCase(const char* scene, const char* name, Stage::SceneBuilder build) {
  return {scene, name, [=](Stage& stage) {
            // The scene has to be registered under its name before it can be loaded by it.
            stage.RegisterScene(scene, build);
            stage.LoadSceneNow(scene);
          }};
}

}  // namespace

const std::vector<DevCase>& DevCases() {
  constexpr const char *l1 = l1_logic::kScene, *l2 = l2_battle_logic::kScene;
  // Built on the first call and kept for the rest of the run, so references handed out by
  // `FindDevCase` stay valid. Order matters: a scene's first entry is its default, and its entries
  // must stay together for `DescribeDevScenes`. `TestAIAttack` plants the same story as
  // `TestNormally` and differs in what runs after loading.
  static const std::vector<DevCase> cases = {
      HarnessCase(l1, "TestAttackWin_nowayout", l1_test::TestAttackWin_nowayout),
      HarnessCase(l1, "TestAIAttackFail", l1_test::TestAIAttackFail),
      HarnessCase(l1, "TestAttackFail_1", l1_test::TestAttackFail_1),
      HarnessCase(l1, "TestAttackFail_2", l1_test::TestAttackFail_2),
      HarnessCase(l1, "TestAttackFail_3", l1_test::TestAttackFail_3),
      HarnessCase(l1, "TestAttackFail_4", l1_test::TestAttackFail_4),
      HarnessCase(l1, "TestAttackFail_5", l1_test::TestAttackFail_5),
      HarnessCase(l1, "TestAttackFail_6", l1_test::TestAttackFail_6),
      HarnessCase(l1, "TestAttackFail_7", l1_test::TestAttackFail_7),
      HarnessCase(l1, "TestNormally", l1_test::TestNormally),
      HarnessCase(l1, "TestPathFind1", l1_test::TestPathFind1),
      HarnessCase(l1, "TestAIAttack", l1_test::TestNormally, l1_test::TestAIAttack),
      HarnessCase(l1, "Test_make_aimetric_default", l1_test::Test_make_aimetric_default),
      HarnessCase(l2, "TestBattleAI_defend", l2_test::TestBattleAI_defend),
      HarnessCase(l2, "TestBattle3", l2_test::TestBattle3),
      HarnessCase(l2, "TestBattle2_ai_attack", l2_test::TestBattle2_ai_attack),
      HarnessCase(l2, "Test_Battle_ally_help_defend", l2_test::Test_Battle_ally_help_defend),
      HarnessCase(l2, "test_learn_battle", l2_test::test_learn_battle),
      HarnessCase(l2, "TestBattle2", l2_test::TestBattle2),
      HarnessCase(l2, "test_learn_battle_start_a_battle", l2_test::test_learn_battle_start_a_battle),
      ToolCase("test", "MakeMap", [](Node& canvas) { canvas.Add<ReducedMapViewer>("viewer").MakeMap(); }),
      ToolCase("TestMap", "LoadMap", [](Node& canvas) { canvas.Add<TestMap>("viewer").LoadMap(2); }),
      ToolCase("l2_mapviewer", "ShowTerrainInfo",
               [](Node& canvas) { canvas.Add<l2_mapviewer>("viewer").ShowTerrainInfo(); }),
      ToolCase("Animation2Frame", "ExportFrames", BuildCameraExportScene),
      ToolCase("Animation2FramePK", "ExportFrames", BuildDuelExportScene),
  };
  return cases;
}

const DevCase& FindDevCase(const std::string& scene, const std::string& name) {
  bool known_scene = false;
  for (const DevCase& each : DevCases()) {
    if (each.scene != scene) continue;
    if (name.empty() || each.name == name) return each;
    // Remembers that the scene exists, so the error can name the right culprit: "test" with
    // "LoadMap" reports a missing case, because that case belongs to "TestMap".
    known_scene = true;
  }
  throw std::invalid_argument(known_scene ? Format("scene {0} has no case {1}; see --help", scene, name)
                                          : Format("no such scene: {0}; see --help", scene));
}

std::string DescribeDevScenes() {
  std::string text, scene;
  for (const DevCase& each : DevCases()) {
    // `exchange` stores the new scene and returns the previous one, so a heading is written just
    // where the scene changes. The first entry differs from the empty start value and gets one as
    // well.
    if (std::exchange(scene, each.scene) != each.scene) text += "  " + scene + "\n";
    text += "      " + each.name + "\n";
  }
  return text;
}

void LaunchDevScene(Stage& stage, const DevCase& chosen) {
  // Set before `open`, which already plants the story and builds the scene.
  Translate::Instance().SetLang(Translate::LANGUAGE::CN_T);
  chosen.open(stage);
}

}  // namespace quorvel
