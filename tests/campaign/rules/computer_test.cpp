/*
 * Checks what a computer faction decides in its turn: which tasks it draws, how it spends gold,
 * where it moves officers, whom it recruits and attacks, and who follows a dead lord. AIAnalyze
 * comes before the tasks that recruit soldiers or move officers in these tests. Draws are scripted
 * where a decision depends on luck, and the values sit right at the limits of the rules.
 */
#include "campaign/ai/attack_plans.h"
#include "campaign/ai/civil_tasks.h"
#include "campaign/ai/decisions.h"
#include "campaign/ai/military_tasks.h"
#include "campaign/ai/tasks.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/small_realm.h"

namespace quorvel {
namespace {

using Computer = SmallRealm;

TEST_F(Computer, ANegativeWeightLetsOneDrawRunTwoTasks) {
  std::vector<TASK> drawn;
  for (const AITask& task : GetAITaskList(group(1))) {
    // The ranges of the tasks overlap at the end, so one draw of 0.99 falls into two of them.
    if (task.Holds(0.99f)) drawn.push_back(task.Task);
  }
  EXPECT_THAT(drawn, testing::ElementsAre(TASK::CHENGSHI_FAZHAN, TASK::JINGONG));
}

TEST_F(Computer, SurplusGoldBecomesFood) {
  group(1).gold = 30000;
  group(1).food = 1000;
  EXPECT_TRUE(AIJunshiFazhan(group(1)));
  // 19953 gold is sold at 7 food apiece: 139671 food on top of the 1000.
  EXPECT_EQ(std::pair(group(1).gold, group(1).food), std::pair(10047, 140671));
}

TEST_F(Computer, AnAmbitiousLordRecruitsForTwoCommands) {
  hero(21).yexin = 15;
  group(2).gold = 2001;
  group(2).food = 9000;
  group(2).m_cmdnum = 5;
  AIAnalyze(group(2));
  EXPECT_TRUE(AIJunshiFazhan(group(2)));
  // Two rounds take 2000 of the 2001 gold and two of the five commands, and the city's reserve
  // ends up with the lord.
  EXPECT_EQ(std::tuple(group(2).gold, group(2).m_cmdnum, city(2).yubei), std::tuple(1, 3, 0));
  EXPECT_GT(hero(21).soldier, 1500);
}

TEST_F(Computer, TheStrongestOfTheRearSwapsWithAWeakerOfficerAtTheFront) {
  // Lord 21 has to leave city 2 first, because an officer cannot move into a city held by another
  // faction.
  HeroMove(hero(21), city(3));
  HeroMove(hero(12), city(2));
  hero(11).wu = 90;
  AIAnalyze(group(1));
  EXPECT_TRUE(AIJunshiBushu(group(1)));
  EXPECT_EQ(std::pair(hero(11).cityid, hero(12).cityid), std::pair(2, 1));
  EXPECT_TRUE(Consistent());
}

TEST_F(Computer, PoachingFromAHumanIsReported) {
  group(1).isplayer = true;
  group(2).gold = 500;
  GameRandom().ScriptIntegers({99});
  const Headhunt hunt = AIRencaiFazhan(group(2));
  // Both parts matter to the caller: who was won, and that a human has lost him.
  EXPECT_TRUE(hunt.won == &hero(12) && hunt.from_human);
  EXPECT_EQ(std::pair(hero(12).groupid, group(2).gold), std::pair(2, 0));
}

TEST_F(Computer, AttacksWaitForTheSixthMonthHatredAndFood) {
  for (int id : {13, 14}) Hire(id);
  for (DataHero* officer : city(1).m_herolist) officer->soldier = 5000;
  const auto attacks = [&](int month, int hate, int food, int roll) {
    story.player.month = month;
    story.GetRelation(1, 2)->hate = hate;
    group(1).food = food;
    // Seeding anew gives each call the same unscripted draws, so the four arguments alone make the
    // difference.
    GameRandom().Seed(1);
    GameRandom().ScriptIntegers({0, 0, roll});
    return AIChooseTarget(group(1)) == &city(2);
  };
  // Just inside all limits: the cases below each miss one, by month 6, hatred 0, food 1799 or a
  // roll of 15, which even hatred 99 does not make up for.
  EXPECT_TRUE(attacks(7, 1, 1800, 14));
  EXPECT_FALSE(attacks(6, 1, 1800, 14));
  EXPECT_FALSE(attacks(7, 0, 1800, 14));
  EXPECT_FALSE(attacks(7, 1, 1799, 14));
  EXPECT_FALSE(attacks(7, 99, 1800, 15));
}

TEST_F(Computer, HeirsComeInOrderAndAStrategistLast) {
  Hire(13, HEROSTATE::JUNSHI);
  Hire(14).parentid = 15;
  Hire(15);
  // Officer 21 is named first but serves another faction, so 15 follows. Then comes 14, whose
  // parent is 15, then 12, and the strategist 13 last.
  group(1).premasters = {21, 15};
  std::vector<int> lords;
  // Ends when the last officer has died and no lord can be found.
  while (DataHero* lord = group(1).Master()) {
    lords.push_back(lord->id);
    HeroDead(*lord);
    AISelectNewMaster(group(1), *lord);
  }
  EXPECT_THAT(lords, testing::ElementsAre(11, 15, 14, 12, 13));
}

TEST_F(Computer, ACapturedLordLosesHisTreasuresAndNeverJoins) {
  story.AddItem({.id = 5});
  hero(21).AddItem(5);
  DataArmy captive(hero(21));
  hero(11).kind = 3;
  AIProcZhanfu(group(1), captive);
  // The treasure changes hands even though the captive is let go.
  EXPECT_EQ(captive.m_zhanfustate, ZHANFU_STATE::RELEASE);
  EXPECT_TRUE(hero(11).HasItem(5));
  hero(11).kind = 0;
  // With another kind of captor the same lord is put to death at this draw, but he is not taken
  // into service.
  GameRandom().ScriptValues({0.89f});
  AIProcZhanfu(group(1), captive);
  EXPECT_EQ(captive.m_zhanfustate, ZHANFU_STATE::KILL);
}

}  // namespace
}  // namespace quorvel
