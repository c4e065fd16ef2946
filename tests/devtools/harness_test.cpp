/*
 * Launches the prepared campaign and battle cases in a driven game and compares the state each one
 * opens with against a table of expectations. Cases of one test share a GameDriver, and Relaunch
 * clears the old scene and store between them. The remaining tests cover a refused setup, the
 * debug panel of the battle scene, and a normal run, where none of these aids may appear. The
 * captured log must stay free of errors throughout the cases.
 */
#include <gmock/gmock.h>

#include "campaign/rules/city_graph.h"
#include "campaign/support/campaign_driver.h"
#include "core/records/record_json.h"
#include "core/store/datacenter.h"
#include "core/store/run_mode.h"
#include "devtools/battle_cases.h"
#include "devtools/launcher.h"
#include "devtools/staging.h"
#include "drivers/battle/battle_driver.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

using testing::IsEmpty;

GameOptions Dev(const char* scene, const char* test_case = "") {
  return {.dev = true, .scene = scene, .test_case = test_case};
}

// Starts another case in the same game, which spares each one the installation.
void Relaunch(GameDriver& game, const char* scene, const char* name) {
  // The old case is taken down in order: the scene is swapped for an empty one, the test node that
  // survives scene changes is destroyed, a frame passes, and only then is the store cleared that
  // the old scene worked on.
  game.stage().RegisterScene("blank", [](Node&) {});
  game.stage().LoadSceneNow("blank");
  game.stage().Persistent().Find("test_mode")->Destroy();
  game.Frames();
  Datacenter::Instance().ClearAll();
  LaunchDevScene(game.stage(), FindDevCase(scene, name));
}

TEST(CampaignCases, EachOpensOnItsBattleReport) {
  const struct {
    const char* name;
    int story, source, defended;
    bool won;
    int captives, fallen;  // -1 for every attacker
    ZHANFU_STATE verdict = ZHANFU_STATE::RELEASE;
  } cases[] = {{"TestAttackWin_nowayout", 2, 6, 9, true, 0, 0},
               {"TestAIAttackFail", 2, 5, 6, false, 7, 0},
               {"TestAttackFail_1", 1, 6, 2, false, 0, 0},
               {"TestAttackFail_2", 1, 6, 2, false, -1, 0},
               {"TestAttackFail_3", 1, 6, 2, false, -1, -1},
               {"TestAttackFail_4", 1, 5, 2, false, 1, 1},
               {"TestAttackFail_5", 1, 10, 2, false, 1, 1},
               {"TestAttackFail_6", 1, 11, 2, false, 1, 0, ZHANFU_STATE::KILL},
               {"TestAttackFail_7", 1, 5, 2, false, 1, 0, ZHANFU_STATE::JOIN}};
  LogCapture log;
  GameDriver game(Dev("l1map"));
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    Relaunch(game, "l1map", expected.name);
    // A shared pointer of its own keeps the battle readable while the campaign plays on below.
    const std::shared_ptr<DataBattle> war = CurrentStory().m_battle;
    ASSERT_TRUE(war);
    EXPECT_EQ(CurrentStory().sid, expected.story);
    EXPECT_EQ(war->m_defend_city->id, expected.defended);
    EXPECT_EQ(war->m_win, expected.won);
    EXPECT_EQ(war->GetShibing(false, true, true, true), 1);
    Officers captives;
    int fallen = 0;
    for (const DataArmy* army : war->m_groupa_armylist) {
      EXPECT_EQ(army->m_hero->cityid, expected.source);
      if (army->m_underarrest) captives.push_back(army->m_hero);
      fallen += army->m_hero->Dead();
    }
    // Turns the -1 of the table into the number of attacking armies.
    const auto count = [&](int wanted) { return wanted < 0 ? std::ssize(war->m_groupa_armylist) : wanted; };
    EXPECT_EQ(std::ssize(captives), count(expected.captives));
    EXPECT_EQ(fallen, count(expected.fallen));

    game.Until([] { return l1_logic::Instance()->m_uizhanbao.ActiveSelf(); });
    // Rows with a verdict expect exactly one captive, so captives[0] is the officer judged.
    if (expected.verdict == ZHANFU_STATE::KILL) PlayUntil(game, [&] { return captives[0]->Dead(); });
    if (expected.verdict == ZHANFU_STATE::JOIN) PlayUntil(game, [&] { return captives[0]->group == war->m_groupb; });
    ClickAway(*l1_logic::Instance());
    // Lets the campaign run on, so that errors after the report is closed are caught too.
    game.Seconds(3);
    EXPECT_THAT(log.errors, IsEmpty());
  }
}

TEST(CampaignCases, ProbesReportAndWinPassesTheStory) {
  LogCapture log;
  GameDriver game(Dev("l1map", "Test_make_aimetric_default"));
  const auto written = FromJson<DataCfg>(GameDB::readFile("aimetric.txt").value());
  EXPECT_EQ(written.metriclist.size(), 5u);

  Relaunch(game, "l1map", "TestPathFind1");
  // Compares the case's log with a direct search between the same two cities, so the check holds
  // whether or not a way exists.
  EXPECT_EQ(log.Contains("findway sucess"),
            FindWay(*CurrentStory().GetCity(5), *CurrentStory().GetCity(10)).has_value());

  Relaunch(game, "l1map", "TestAIAttack");
  PlayUntil(game, [] { return CurrentStory().m_battle != nullptr; });
  EXPECT_EQ(CurrentStory().m_battle->m_defend_city->id, 10);

  Relaunch(game, "l1map", "TestNormally");
  EXPECT_EQ(PlayUntilIdle(game).CurGroup()->id, 1);
  game.Tap("debug/win").UntilScene("startscene");
  EXPECT_THAT(Datacenter::Instance().StoryPassedList, testing::ElementsAre(2));
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST(BattleCases, EachDeploysItsArmies) {
  using enum L1_INTERRUPT;
  const struct {
    const char* name;
    int story, defended;
    size_t attackers, defenders, allies;
    bool human_attacks, human_defends;
    L1_INTERRUPT returns_with;
  } cases[] = {{"TestBattleAI_defend", 2, 33, 2, 1, 0, true, false, NONE},
               {"TestBattle3", 2, 7, 3, 1, 0, false, true, BATTLE_AI},
               {"TestBattle2", 2, 7, 3, 1, 0, true, false, BATTLE_AI},
               {"TestBattle2_ai_attack", 10, 1, 1, 1, 0, false, true, BATTLE_AI},
               {"Test_Battle_ally_help_defend", 10, 38, 5, 1, 1, true, true, BATTLE_PLAYER},
               {"test_learn_battle", 10, 1, 6, 4, 0, true, false, BATTLE_PLAYER},
               {"test_learn_battle_start_a_battle", 2, 24, 4, 3, 0, false, false, NONE}};
  LogCapture log;
  GameDriver game(Dev("l2map"));
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    Relaunch(game, "l2map", expected.name);
    ASSERT_EQ(game.Scene(), "l2map");
    game.Get("debug").SetActive(false);  // it may cover a cell that the driver taps
    const Battle& battle = BattleDriver::battle();
    // Once some army is in turn, deployment is over and the unit counts can be compared.
    BattleDriver(game).PlayUntil([&] { return battle.in_turn != nullptr; });
    EXPECT_EQ(battle.story.sid, expected.story);
    EXPECT_EQ(battle.war.m_defend_city->id, expected.defended);
    EXPECT_EQ(battle.attacker.units.size(), expected.attackers);
    EXPECT_EQ(battle.defender.units.size(), expected.defenders);
    EXPECT_EQ(battle.war.m_allyb_armylist.size(), expected.allies);
    EXPECT_EQ(battle.attacker.IsHuman(), expected.human_attacks);
    EXPECT_EQ(battle.defender.IsHuman(), expected.human_defends);
    EXPECT_EQ(CampaignEntry::m_interrupt, expected.returns_with);
    EXPECT_THAT(log.errors, IsEmpty());
  }
}

TEST(BattleCases, NothingIsPlantedInAStoryThatLacksARecord) {
  LogCapture log;
  GameDriver game(Dev("l1map", "TestNormally"));
  DataStory& story = CurrentStory();
  const Officers attackers = StrongOfficers(*story.GetCity(6), 3);
  // Both the shortened skill list and the dead officer 2 take away something that the setups rely
  // on.
  attackers.back()->skills.resize(1);
  story.GetHero(2)->state = HEROSTATE::DEAD;
  const std::string before = ToJson(*attackers.front());
  EXPECT_THROW(l2_test::TestBattle3(), MissingRecord);
  EXPECT_THROW(l2_test::TestBattleAI_defend(), MissingRecord);
  // The first attacker is unchanged, so a setup that throws has not altered him on the way.
  EXPECT_EQ(ToJson(*attackers.front()), before);

  // Called through the launcher, the failure is logged instead of thrown, and the game stays in
  // the campaign without a battle.
  LaunchDevScene(game.stage(), FindDevCase("l2map", "TestBattle2"));
  EXPECT_TRUE(log.Contains("TestBattle2 is not planted"));
  EXPECT_FALSE(story.m_battle);
  EXPECT_EQ(game.Scene(), "l1map");
}

TEST(BattleDebugPanel, MeddlesOnlyWhereItMakesSense) {
  LogCapture log;
  GameDriver game(Dev("l2map"));
  BattleDriver driver(game);
  // No army is chosen yet, so these taps have nothing to act on and must pass without an error.
  game.Tap("debug/up").Tap("debug/混乱").Tap("debug/加兵1").Tap("debug/pk").Tap("debug/fireOn(F)");
  driver.AwaitOrders();
  Battle& battle = driver.battle();
  l2_ui_army &army = *battle.attacker.units[0], &other = *battle.attacker.units[1];
  driver.scene().m_l2uimap.OnArmyTouchState(army, false);

  const auto free_pair = [&] {
    // Looks for a free cell that can burn, with a free cell to its right and a blocked one to its
    // left. The first move left then succeeds and the second has nowhere to go.
    for (const GRIDXY cell : battle.grid.GetGrids([](const L2Tiled& tile) { return !tile.m_army; })) {
      const GRIDXY right{cell.x + 1, cell.y};
      if (!battle.grid.IsFree({cell.x - 1, cell.y}) && battle.grid.IsFree(cell) && battle.grid.IsFree(right) &&
          battle.grid.CanBurn(cell)) {
        return std::pair(cell, right);
      }
    }
    throw DriverError("no free cells at an edge");
  };
  const auto [edge, inner] = free_pair();
  army.SetGridXY(inner);
  game.Tap("debug/left").Tap("debug/left");
  EXPECT_EQ(army.GridXY(), edge);
  other.SetGridXY(inner);
  game.Tap("debug/right");
  EXPECT_EQ(army.GridXY(), edge);

  // The increase stops at 20000 and the decrease takes 100, so 19500 ends at 19900.
  army.SetShibing(19500);
  game.Tap("debug/加兵10").Tap("debug/减兵1").Tap("debug/混乱").Tap("debug/fine").Tap("debug/截图");
  EXPECT_EQ(army.Shibing(), 19900);
  EXPECT_TRUE(army.Hunluan());
  EXPECT_EQ(battle.war.m_weather, WEATHER::FINE);

  // The key acts on the cell under the pointer, which is why free_pair asked for one that can
  // burn.
  driver.scene().m_l2uimap.SetPointer(edge);
  game.Frames().stage().input().Post({.kind = InputEvent::Kind::Text, .text = "f"});
  game.Frames();
  EXPECT_TRUE(battle.grid.GetFire(edge));
  game.Tap("debug/f off(G)");
  EXPECT_FALSE(battle.grid.GetFire(edge));

  game.Tap("debug/showarmyid").Frames();
  EXPECT_EQ(game.Get("army_ids").Children().size(), 441u);
  EXPECT_EQ(game.Get<Text>(Format("id_{0}_{1}", edge.x, edge.y)).text, std::to_string(army.ArmyId()));

  game.Tap("debug/pk").UntilShown("duel");
  driver.PlayUntil([&] { return !game.Shown("duel"); });
  // Either side may win, so the smaller of the two values is the one that must have reached 0.
  EXPECT_EQ(std::min(army.Hero().tili, battle.defender.units[0]->Hero().tili), 0);
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST(TestMode, ANormalRunShowsNoneOfIt) {
  LogCapture log;
  { GameDriver earlier(Dev("l1map")); }
  // The run mode flags are global and outlast a driver, so the campaign case before this must have
  // reset them when it ended.
  EXPECT_FALSE(RunMode::l1_test || RunMode::l2_test);
  GameDriver game({.dev = true});
  SetUpCampaign(game, 2, {1});
  EnterCampaign(game, L1_INTERRUPT::NONE);
  game.Frames();
  EXPECT_FALSE(game.Shown("debug"));
  EXPECT_FALSE(CurrentStory().m_battle);
}

}  // namespace
}  // namespace quorvel
