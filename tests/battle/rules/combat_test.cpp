/*
 * Gives battle commands to two neighbouring armies of 8000 men and checks the losses, the rewards
 * and what becomes of the beaten. Combat is itself a SmallField: Give carries a command through
 * with all its consequences, while Told and Keys show the events and messages it caused. Chance is
 * steered by queued random numbers, which the rules take in the order in which they roll, so a new
 * or moved roll in the rules shifts every later one in a test. The Defeat and Duel tables build a
 * new field for each row, because the loser's faction changes.
 */
#include <gmock/gmock.h>

#include "battle/rules/defeat.h"
#include "battle/rules/duel.h"
#include "battle/support/small_field.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class Combat : public ::testing::Test, public SmallField {
 protected:
  // The top row is drawn first and y counts from the bottom, so the castle is at {4, 3}.
  Combat() : SmallField({"....C", ".....", ".....", "....."}) {}

  // A third army next to the target, whose officer is sure to join in.
  l2_ui_army& PutHelper() {
    // The two zeros are queued here, so the attack has to follow before anything else draws an
    // integer.
    l2_ui_army& helper = Put(1, {0, 1});
    helper.Hero().like = source.Hero().like;
    random.ScriptIntegers({0, 0});
    return helper;
  }

  // The SmallField base is complete before these members are built, so Put can already be called.
  l2_ui_army& source = Put(1, {1, 0});
  l2_ui_army& target = Put(2, {1, 1});
};

TEST_F(Combat, AnAttackIsCounteredByThoseWhoAreLeft) {
  ASSERT_TRUE(Give(source, TONGCHANG, {1, 1}));
  // Half of the 1052 lost are wounded, which makes 526. The counter is struck by the 6948 who are
  // left, so it costs the source 992 and not 1052.
  EXPECT_EQ(target.Shibing(), 8000 - 1052);
  EXPECT_EQ(target.Shangbing(), 526);
  EXPECT_EQ(source.Shibing(), 8000 - 992);
  EXPECT_EQ(source.Dir(), DIR::UP);
  EXPECT_EQ(source.Hero().exp, 4);
  EXPECT_TRUE(source.Acted());
}

TEST_F(Combat, AnAssistIsLimitedAndRewardsTheAttacker) {
  l2_ui_army& helper = PutHelper();
  Give(source, TONGCHANG, {1, 1});
  // The helper adds 500, not the 1052 of a full attack. He earns no experience and keeps his own
  // turn; the extra merit goes to the attacker.
  EXPECT_EQ(target.Shibing(), 8000 - 1052 - 500);
  EXPECT_EQ(source.Hero().yongming, 2 + 1);
  EXPECT_EQ(helper.Hero().exp, 0);
  EXPECT_FALSE(helper.Acted());
}

TEST_F(Combat, NobodyAssistsAnArcherWhomTheReturnShotDestroyed) {
  PutHelper();
  // The return shot comes before any assist and is more than 100 men can stand. The helper was
  // sure to join, so the lack of a message from him shows that the assist was dropped.
  source.SetShibing(100);
  target.Hero().skills = {SKILL::HUISHE};
  Give(source, GONGSHI, {1, 1});
  EXPECT_TRUE(source.Dead());
  EXPECT_THAT(Keys(), ElementsAre("TLK_HUISHE_1", "MSG_SB_DEFEATED_SB", "MSG_SB_FLED"));
}

TEST_F(Combat, RattanStopsArrowsAndFeedsFire) {
  source.Hero().skills = {SKILL::HUOJIAN};
  target.Hero().skills = {SKILL::TENGJIA};
  // The two draws fall on either side of the chance to start a fire. At 0.61 nothing burns and the
  // rattan stops the arrows altogether. At 0.59 the cell catches fire, which costs 1012 and then
  // 3000, twice the usual 1500 for fire.
  random.ScriptValues({0.61f, 0.59f});
  Give(source, HUOJIAN, {1, 1});
  EXPECT_EQ(target.Shibing(), 8000);

  source.SetActed(false);
  Give(source, HUOJIAN, {1, 1});
  EXPECT_EQ(target.Shibing(), 8000 - 1012 - 3000);
  EXPECT_TRUE(battle->grid.GetFire({1, 1}));
}

TEST_F(Combat, AChargeLastsUpToThreeBoutsAndTakesTheCellOfItsVictim) {
  source.SetZhenxing(kRush);
  Give(source, TUJI, {1, 1});
  EXPECT_EQ(Told<battle_event::Charge>().size(), 3u);

  source.SetActed(false);
  source.SetGridXY({4, 2});
  target.SetGridXY({4, 3});
  // Ten men fall in the first bout. The victor then has to be entered in the grid at the new cell,
  // and the castle there has to be marked as taken.
  target.SetShibing(10);
  Give(source, TUJI, {4, 3});
  EXPECT_EQ(battle->grid.GetArmy({4, 3}), &source);
  EXPECT_TRUE(battle->grid.GetL2Tile({4, 3}).m_occput);
}

TEST_F(Combat, AJointAttackBringsInEveryFriendWhoIsNotConfused) {
  source.SetZhenxing(kJoint);
  // Without a partner beside the target the command is refused, and the turn is still there for
  // the second try.
  EXPECT_FALSE(Give(source, YIQI, {1, 1}));
  const l2_ui_army& partner = Put(3, {2, 1});
  Put(1, {0, 1}).SetHunluan(true);
  ASSERT_TRUE(Give(source, YIQI, {1, 1}));
  // The single 500 comes from the partner; the confused army adds nothing. Unlike an assistant, a
  // partner does gain experience.
  EXPECT_EQ(target.Shibing(), 8000 - 1052 - 500);
  EXPECT_EQ(partner.Hero().exp, 4);
}

TEST(Defeat, DecidesTheOfficersFate) {
  // With a war ability of 81 against 50, death has a chance of 0.2 and capture one of 0.31.
  const struct {
    const char* name;
    int faction;
    GRIDXY cell;
    bool deaths;
    float draw;
    bool dead, captured;
    int merit;
  } cases[] = {{"killed", 2, {0, 1}, true, 0.19f, true, false, 0},
               {"captured", 2, {0, 1}, true, 0.30f, false, true, 100},
               {"escaped", 2, {0, 1}, true, 0.32f, false, false, 50},
               {"no deaths", 2, {0, 1}, false, 0, false, true, 100},
               {"at a distance", 2, {0, 2}, true, 0.21f, false, false, 0},
               {"an ally", 4, {0, 1}, true, 0, false, false, 0},
               {"a friend", 1, {0, 1}, true, 0, false, false, 0}};
  for (const auto& [name, faction, cell, deaths, draw, dead, captured, merit] : cases) {
    SCOPED_TRACE(name);
    SmallField field;
    l2_ui_army& victor = field.Put(1, {0, 0});
    l2_ui_army& loser = field.Put(faction, cell);
    victor.Hero().wu = 81;
    loser.SetShibing(0);
    field.story->Config().battle_dead = deaths;
    // The same number serves the roll for death and the one for capture: 0.19 is below 0.2 and
    // kills, 0.30 passes that but is below 0.31 and captures, and 0.32 escapes both. With deaths
    // switched off even 0 only captures, and two cells away 0.21 no longer does.
    field.random.ScriptValues({draw, draw});
    DefeatIfSpent(*field.battle, victor, loser).Result();
    EXPECT_EQ(loser.Hero().Dead(), dead);
    EXPECT_EQ(loser.Record().m_underarrest, captured);
    EXPECT_EQ(victor.Hero().yongming, merit);
    EXPECT_EQ(victor.Hero().exp, faction == 1 ? 0 : 150);
    EXPECT_EQ(field.battle->grid.GetArmy(cell), nullptr);
  }
}

TEST_F(Combat, AVictorMayLearnTheBeatenFormation) {
  source.Hero().grow = 10;
  target.SetZhenxing(kHill);
  // One man cannot survive the blow, so the target is beaten and its formation can be learnt.
  target.SetShibing(1);
  random.ScriptValues({0.09f});
  Give(source, TONGCHANG, {1, 1});
  EXPECT_TRUE(source.Hero().CheckZhenxingAvalid(kHill));
  EXPECT_EQ(source.Hero().exp, 300);
}

TEST_F(Combat, DuelStrikesAreSharedByTheCubesOfStrength) {
  DataHero& first = source.Hero();
  DataHero& second = target.Hero();
  first.wu = 100;
  second.wu = 70;
  GiveItem(target, "add_pkfirst:1");
  const std::deque<DataHero*> strikers = GenPkQue(first, second, random);
  // The cubes are 1000000 and 343000, so the first officer has 0.74 of the weight and gets 7 of
  // ten strikes. The item adds an eleventh at the very front for the second, who ends up with 4.
  EXPECT_EQ(strikers.size(), 11u);
  EXPECT_EQ(strikers.front(), &second);
  EXPECT_EQ(std::ranges::count(strikers, &first), 7);
}

TEST_F(Combat, ARefusedChallengeUsesTheTurn) {
  Give(source, YIJI, {1, 1});
  EXPECT_THAT(Keys(), ElementsAre("TLK_PK_WITH_ME_1", "TLK_PK_REJECT_1"));
  EXPECT_TRUE(source.Acted());
}

TEST_F(Combat, APlayerWithAFastHorseCanFleeADuel) {
  source.Group()->isplayer = flees = true;
  source.Hero().yongming = 500;
  target.Hero().wu = 70;
  GiveItem(source, "add_pkfallback:10");
  random.ScriptValues({0});
  random.ScriptIntegers({49});
  Give(source, YIJI, {1, 1});
  EXPECT_THAT(Keys(), Contains("{0}敗陣..."));
  // Fleeing costs 100 merit, but the army lives on, unlike that of an officer who loses the duel.
  EXPECT_EQ(source.Hero().yongming, 400);
  EXPECT_FALSE(source.Dead());
}

TEST(Duel, TheLoserLosesHisArmyAndUnlessAnAllyHisFreedom) {
  for (int faction : {2, 4}) {
    SmallField field;
    l2_ui_army& winner = field.Put(1, {0, 0});
    l2_ui_army& loser = field.Put(faction, {0, 1});
    winner.Hero().wu = 99;
    loser.Hero().wu = 70;
    // The one strike takes 58.7, more than these 50, so the duel ends at once and exactly one
    // DuelStrike is told.
    loser.Hero().tili = 50;
    field.story->Config().battle_dead = false;
    // He accepts; three shuffles of the strikes; one unblocked strike of level 3 for 29.7 + 29; the capture.
    field.random.ScriptValues({0, 1, 0});
    field.random.ScriptIntegers({0, 0, 0, 3, 0});
    field.Give(winner, YIJI, {0, 1});
    ASSERT_EQ(field.Told<battle_event::DuelStrike>().size(), 1u);
    EXPECT_TRUE(loser.Dead());
    EXPECT_EQ(loser.Record().m_underarrest, faction == 2);
    // Winning brings 100 and the capture another 100. An ally is never captured, so there it stays
    // at 100.
    EXPECT_EQ(winner.Hero().yongming, faction == 2 ? 200 : 100);
    EXPECT_THAT(field.Keys(), Not(Contains("TIPS_SB_KILLED_SB")));
    // One who is not taken is said to have got away, with the men he still had.
    EXPECT_EQ(std::ranges::count(field.Keys(), "MSG_SB_FLED_WITH_MEN"), faction == 2 ? 0 : 1);
  }
}

}  // namespace
}  // namespace quorvel
