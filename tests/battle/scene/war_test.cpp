/*
 * Plays three wars through the game's own screens, from the military menu or an enemy attack to
 * the battlefield and back to the campaign map. The fixture builds the campaign, declares the war
 * and works through the aftermath, while the tests adjust soldiers, food or hatred to settle how
 * the war goes. Tests then read the story's records, and in places the widgets on the screen, to
 * see who holds the city.
 */
#include <gtest/gtest.h>

#include "campaign/support/campaign_driver.h"
#include "drivers/battle/battle_driver.h"
#include "drivers/commands/command_taps.h"
#include "engine/base/engine_log.h"

// Whole wars, from the campaign's map to the battlefield and back.
namespace quorvel {
namespace {

class War : public testing::Test {
 protected:
  // The whole list is compared with an empty one, so a failure prints the logged errors
  // themselves.
  void TearDown() override { EXPECT_EQ(log.errors, std::vector<std::string>{}); }

  // Plays the aftermath up to the next command, releasing captives and taking the first row of each table.
  int PlayAftermath() {
    int captives = 0;
    game.UntilScene(l1_logic::kScene).Tap("report/ok");
    // The predicate acts as well as tests: a pass may release a captive, confirm a table, or do
    // both, and it ends the wait once the domestic command can be tapped.
    PlayUntil(game, [&] {
      if (game.CanTap("captive/release")) game.Tap("captive/release"), ++captives;
      if (game.CanTap("list/row_0")) game.Tap("list/row_0").Tap("list/ok");
      return game.CanTap("command_bar/domestic");
    });
    return captives;
  }

  // Dong Zhuo sends Lü Bu and himself against Cao Cao's capital.
  void DeclareWar() {
    EnterTurn(game, 6, 5);
    PlaySteps(game, Format("military menu/7 @{0} choose_armies #2 #{1} list/ok prebattle/ok", capital.id,
                           story.GetGroup(6)->masterid));
    PlayUntil(game, [&] { return game.Scene() == l2_battle_logic::kScene; });
    war.AwaitOrders();
  }

  // Members are built in this order and each needs those above it: the story comes from the game,
  // the capital from the story. The log stands first so that it already exists while the game and
  // campaign are set up.
  LogCapture log;
  GameDriver game;
  DataStory& story = SetUpCampaign(game, 2, {6});
  DataCity& capital = *story.GetMasterByGroup(1)->city;
  BattleDriver war{game};
};

TEST_F(War, AVictoryBringsCaptivesAndTheCityAndTheMonthGoesOn) {
  // Caps the garrison without raising anyone: 5000 soldiers become 100, while 40 stay 40.
  for (DataHero* officer : story.GetHerosByGroup(1)) officer->soldier = std::min(officer->soldier, 100);
  DeclareWar();
  // The battle is looked up anew in every round, because the last command may have ended it and
  // removed the instance.
  while (l2_battle_logic::Instance()) {
    Battle& battle = war.battle();
    const auto ready = std::ranges::find_if(battle.attacker.units, &l2_ui_army::CanAct);
    l2_ui_army &army = **ready, &enemy = *battle.defender.units.front();
    // Captivity is set by hand before the blow, for everyone but the master, so that the aftermath
    // has captives to release.
    enemy.Record().m_underarrest = !enemy.Hero().isMaster();
    war.PlaceBeside(enemy, army.GridXY());
    war.Command(army, L2ARMYCMD::TONGCHANG).TapCell(enemy.GridXY()).AwaitOrders();
  }
  EXPECT_GT(PlayAftermath(), 0);
  EXPECT_EQ(capital.m_groupid, 6);
  EXPECT_EQ(game.Get<Image>(Format("city_{0}/flag", capital.id)).color, theme::ToColor(story.GetGroup(6)->m_color32));
  EXPECT_EQ(std::pair(story.Month(), story.CmdNum()), std::pair(1, 4));
}

TEST_F(War, ARetreatOfEveryArmyLosesTheWar) {
  DeclareWar();
  // Two rows are chosen because DeclareWar sent two armies, hero 2 and the master of group 6.
  game.Tap("retreat").Tap("row_0").Tap("row_1").Tap("list/ok");
  war.PlayUntil([&] { return game.Shown("result"); });
  EXPECT_EQ(game.Get<Image>("result").sprite, Sprite::Load("battle/lose"));
  EXPECT_EQ(PlayAftermath(), 0);
  EXPECT_EQ(capital.m_groupid, 1);
  EXPECT_EQ(story.GetHero(2)->groupid, 6);
}

TEST_F(War, ADefenceAgainstTheComputerIsLostAndTheGameGoesOn) {
  for (DataHero* officer : story.GetHerosByGroup(6)) officer->soldier = std::min(officer->soldier, 100);
  for (DataHero* officer : story.GetGroup(1)->GetDataHeros()) officer->soldier = 9000;
  story.GetGroup(1)->food = 500000;
  story.GetRelation(1, 6)->hate = DataRelation::HateMax;
  EnterTurn(game, 6, 5);
  // Months are ended until the defence is asked for. The limit of 24 months makes a campaign
  // without an attack fail instead of running on.
  while (!game.CanTap("choose_armies")) {
    ASSERT_LT(story.MonthGone(), 24) << "nobody attacked";
    PlayUntil(game, [&] { return game.CanTap("end_month") || game.CanTap("choose_armies"); });
    if (game.CanTap("end_month")) game.Tap("end_month");
  }
  DataCity& city = *story.m_battle->m_defend_city;
  PlaySteps(game, Format("choose_armies #{0} list/ok prebattle/ok", city.Taishou()->id));
  PlayUntil(game, [&] { return game.Scene() == l2_battle_logic::kScene; });
  // No orders are given; turns are ended until the battle instance is gone.
  for (war.AwaitOrders(); l2_battle_logic::Instance();) war.EndTurn();

  game.UntilScene(l1_logic::kScene).Tap("report/ok");
  PlayUntil(game, [&] {
    if (game.CanTap("list/row_0")) game.Tap("list/row_0").Tap("list/ok");
    // Another attack may come before the next command, so a new call to choose armies also counts
    // as the game going on.
    return game.CanTap("end_month") || game.CanTap("choose_armies");
  });
  EXPECT_NE(city.m_groupid, 6);
}

}  // namespace
}  // namespace quorvel
