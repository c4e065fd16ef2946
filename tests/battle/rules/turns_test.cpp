/*
 * Checks the course of a battle: how armies are deployed, in which order the sides play, what the
 * night does and why a battle ends. Some tests call one step directly, while others let RunBattle
 * play whole days and then read the recorded events. The on_turn hook lets a test change the
 * battle in the middle of a turn. Days are counted down in m_remaintime, which the tests set low
 * to keep a battle short.
 */
#include "battle/rules/turns.h"

#include <gmock/gmock.h>

#include "battle/rules/day.h"
#include "battle/rules/defeat.h"
#include "battle/rules/deployment.h"
#include "battle/support/small_field.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using XY = GRIDXY;

class Course : public ::testing::Test, public SmallField {
 protected:
  // The top row comes first, so the 9 is cell (5, 1), the 7 is (5, 2), the two w cells are (0, 1)
  // and (0, 2), and the castle is (6, 2).
  Course() : SmallField({"w....7C", "w....9.", "......."}) {}

  // Spans all days played so far, so a faction appears once for each turn it began.
  std::vector<int> TurnOrder() const {
    std::vector<int> factions;
    for (const auto& turn : Told<battle_event::TurnBegins>()) factions.push_back(turn.faction->id);
    return factions;
  }
};

TEST_F(Course, ArmiesTakeTheirPointsAndThenTheNearestFreeCells) {
  for (int faction : {2, 2, 2, 1, 1, 1}) Enlist(faction);
  DataArmy& late = Enlist(1);
  late.m_daystowar = 2;
  SetDefenderArmyPosition(*battle).Result();
  SetArmyPositionInit(*battle).Result();
  // Defenders take the 9 before the 7, and the third, with no point left, gets the free cell (5,
  // 0). The attackers fill both w cells and then (0, 0).
  EXPECT_THAT(CellsOf(battle->Units()), ElementsAre(XY(5, 1), XY(5, 2), XY(5, 0), XY(0, 1), XY(0, 2), XY(0, 0)));
  EXPECT_EQ(battle->Units().front()->AI_Point, 9);
  EXPECT_EQ(battle->Units().front()->Qili(), 50);

  // The count starts at 30, so 28 is the day on which an army due after 2 days arrives.
  war.m_remaintime = 28;
  SetArmyPositionInit(*battle).Result();
  EXPECT_EQ(late.m_gridxy, XY(1, 1));
}

TEST_F(Course, AnIdleAttackerRunsOutOfDays) {
  for (int faction : {1, 2, 3, 4}) Enlist(faction);
  deploys = battle->defender.group->isplayer = true;
  war.m_remaintime = 1;
  EXPECT_EQ(RunBattle(*battle).Result(), BattleEnd::OUT_OF_DAYS);
  EXPECT_THAT(TurnOrder(), ElementsAre(2, 4, 1, 3));  // nobody plays a day beyond the last
  EXPECT_EQ(battle->m_attackerbase_pos, XY(0, 1));
  // The attacker has not won, yet the event below reports success, because the player here is the
  // defender.
  EXPECT_EQ(std::pair(war.m_win, war.m_end), std::pair(false, std::optional(BattleEnd::OUT_OF_DAYS)));
  EXPECT_TRUE(std::get<battle_event::BattleEnds>(events.back()).success);
}

// So that the view stands still while the banner is read, and a tap then lands where the player sees it land.
TEST_F(Course, APlayersViewGoesToHisFirstArmyBeforeHisTurnIsAnnouncedAndStaysThere) {
  for (int faction : {1, 2}) Enlist(faction);
  deploys = battle->defender.group->isplayer = true;
  war.m_remaintime = 2;
  RunBattle(*battle).Result();
  const auto said = [](const BattleEvent& event, std::string_view key) {
    const auto* line = std::get_if<battle_event::SystemLine>(&event);
    // The key may be null, so it is tested before it is compared.
    return line && line->text.key && line->text.key == key;
  };
  int banners = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!said(events[i], "TIPS_DEFENDER_TURN")) continue;
    ++banners;
    // The index is unsigned, so i - 1 would wrap round at 0.
    ASSERT_GT(i, 0u);
    const auto* focus = std::get_if<battle_event::Focus>(&events[i - 1]);
    ASSERT_TRUE(focus) << "banner " << banners;
    // Compares with where the army stands after the battle, which holds only while the defender's
    // first army does not move.
    EXPECT_EQ(focus->cell, battle->war.m_groupb_armylist.front()->m_gridxy);
    for (std::size_t j = i + 1; j < events.size() && !said(events[j], "TIPS_PLEASE_ORDER"); ++j) {
      EXPECT_FALSE(std::holds_alternative<battle_event::Focus>(events[j])) << "banner " << banners;
    }
  }
  // Without this count the loop would also pass if no banner were shown.
  EXPECT_EQ(banners, 2);
}

TEST_F(Course, AnAllyThatLosesItsLastArmyInItsOwnTurnPassesTheTurnOn) {
  for (int faction : {1, 2, 4}) Enlist(faction);
  war.m_remaintime = 2;
  on_turn = [&] {
    if (battle->in_turn->ally) doArmyDead(*battle, *battle->in_turn->units.front());
  };
  RunBattle(*battle).Result();
  // The dead ally's turn is followed by the attacker's on the same day, and on the second day it
  // has none.
  EXPECT_THAT(TurnOrder(), ElementsAre(2, 4, 1, 2, 1));
}

TEST_F(Course, AfterADeathInTheNightsFireTheDayOpensAsUsualOrTheBattleEnds) {
  for (int faction : {1, 1, 2}) Enlist(faction);
  on_turn = [&] {
    if (!battle->in_turn->attacker) return;
    // One attacker is doomed on each of the two days: after the first night another is left and
    // the day opens, after the second none is.
    l2_ui_army& doomed = *battle->attacker.units.back();
    doomed.SetShibing(1);
    doomed.SetHunluan(true);
    battle->grid.SetFire(doomed.GridXY(), true);
    random.ScriptValues({1, 1, 1, 1, 1, 1, 1});  // fine weather, and no fire spreads or goes out
  };
  EXPECT_EQ(RunBattle(*battle).Result(), BattleEnd::ATTACKER_DESTROYED);
  EXPECT_THAT(TurnOrder(), ElementsAre(2, 1, 2, 1));
  for (const DataArmy* army : war.m_groupa_armylist) EXPECT_EQ(army->m_hero->format, kPlain);
}

TEST_F(Course, TheReasonsToEndHaveAnOrder) {
  l2_ui_army& attacker = Put(1, {0, 0});
  l2_ui_army& defender = Put(2, {1, 0});
  Put(3, {2, 0});
  // The steps add up and none is undone, so each new reason must outrank those before it. The
  // defender counts as destroyed although its ally still stands. Once the attacker is gone as
  // well, the answer falls back to the days that have run out.
  const std::pair<std::function<void()>, BattleEnd> steps[] = {
      {[&] {
         battle->m_attackerbase_pos = Put(4, {3, 0}).GridXY();
       },
       BattleEnd::CAMP_TAKEN},
      {[&] { war.m_groupb_bingliang = 0; }, BattleEnd::DEFENDER_STARVED},
      {[&] { war.m_groupa_bingliang = 0; }, BattleEnd::ATTACKER_STARVED},
      {[&] {
         battle->grid.SetFlag({6, 2}, true);
       },
       BattleEnd::CASTLE_TAKEN},
      {[&] { war.m_remaintime = 0; }, BattleEnd::OUT_OF_DAYS},
      {[&] { doArmyDead(*battle, defender); }, BattleEnd::DEFENDER_DESTROYED},
      {[&] { doArmyDead(*battle, attacker); }, BattleEnd::OUT_OF_DAYS}};
  EXPECT_EQ(FindEnd(*battle), std::nullopt);
  for (const auto& [step, reason] : steps) {
    step();
    EXPECT_EQ(FindEnd(*battle), reason);
  }
}

TEST_F(Course, TheNightRestsRalliesSwaysAndFeeds) {
  l2_ui_army& resting = Put(2, {6, 2}, {SKILL::LONGCHENG});
  l2_ui_army& confused = Put(1, {0, 0}, {SKILL::CHENZHUO});
  l2_ui_army& orator = Put(4, {1, 0}, {SKILL::GONGXIN});
  resting.SetShangbing(1000);
  resting.Hero().tili = 50;
  resting.SetQili(99);
  confused.SetShangbing(1000);
  confused.SetHunluan(true);
  orator.SetShibing(1000);
  orator.Hero().mei = 51;
  orator.Hero().yongming = 5000;
  OnOneDay(*battle).Result();
  EXPECT_EQ(resting.Shibing(), 8750);
  EXPECT_EQ(resting.Hero().tili, 52);
  EXPECT_EQ(resting.Qili(), 100);
  EXPECT_FALSE(confused.Hunluan());
  EXPECT_TRUE(confused.Acted());
  // The 500 soldiers lost here are the 500 that the orator gains below.
  EXPECT_EQ(confused.Shibing(), 7500);
  EXPECT_EQ(orator.Shibing(), 1500);
  EXPECT_EQ(war.m_groupa_bingliang, 100000 - 45);
  EXPECT_EQ(war.m_groupb_bingliang, 100000 - 30);
  EXPECT_EQ(war.m_remaintime, 29);
}

}  // namespace
}  // namespace quorvel
