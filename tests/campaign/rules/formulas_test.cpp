/*
 * Pins down the arithmetic of the campaign rules by calling them directly on a small realm and
 * comparing exact results. Many of the rules treat human and computer factions differently, so
 * tests set isplayer first and often run the same rule on both sides. Random draws are scripted
 * where the number depends on them. Rounding and limits are part of what is checked, so a
 * reordered calculation can fail a test by one.
 */
#include "campaign/rules/advice.h"
#include "campaign/rules/development.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/experience.h"
#include "campaign/rules/military.h"
#include "campaign/rules/personnel.h"
#include "campaign/rules/small_realm.h"
#include "campaign/rules/upkeep.h"

namespace quorvel {
namespace {

using enum StoryDifficult;
using Formulas = SmallRealm;

TEST_F(Formulas, CommandBudgetGrowsWithFameAndIsCappedOnlyForHumans) {
  // Difficulty works in opposite directions: going from easy to hard takes a human from 7 to 4
  // commands and a computer from 5 to 7. At fame 1500 the human stops at 8 while the computer
  // reaches 21.
  const struct {
    bool human;
    StoryDifficult difficulty;
    int fame, commands;
  } cases[] = {{true, EASY, 0, 7},  {true, HARD, 0, 4},  {true, NORMAL, 600, 7},   {true, NORMAL, 1500, 8},
               {false, EASY, 0, 5}, {false, HARD, 0, 7}, {false, NORMAL, 1500, 21}};
  for (const auto& [human, difficulty, fame, commands] : cases) {
    group(1).isplayer = human;
    group(1).shengwang_total = fame;
    story.Config().difficult = difficulty;
    EXPECT_EQ(CalcCmdNum(group(1)), commands) << human << ' ' << fame;
  }
}

TEST_F(Formulas, OnlyAHumanHarvestDependsOnPublicSupport) {
  city(1).shangye = city(2).shangye = 510;
  group(1).isplayer = true;
  GrowHuangjin(story);
  // The 1514.7 is cut to 1514 before support is applied. Without that the result would be 1605.
  EXPECT_EQ(group(1).gold, 1604);  // 0.99 x 510 x 3 = 1514, x 1.06
  EXPECT_EQ(group(2).gold, 2019);  // 0.99 x 510 x 4
}

TEST_F(Formulas, RefusalToBeRecruited) {
  // The first case is a flat 100, although the sum would give less. In the last the sum falls
  // below zero and is raised to the least rate of 20.
  const struct {
    int loyalty, duty, like;
    bool human;
    int rate;
  } cases[] = {{90, 0, 0, false, 100},  // unshakable
               {80, 5, 0, false, 50},   // 80 - 30 + 5 - 5
               {80, 5, 0, true, 60},    // 55 x 1.1
               {80, 0, 60, false, 75},  // 80 - 30 for disliking his lord + 30 for disliking the recruiter - 5
               {10, 0, 0, false, 20}};
  for (const auto& [loyalty, duty, like, human, rate] : cases) {
    hero(12).zhong = loyalty;
    hero(12).yiqi = duty;
    hero(12).like = like;
    group(2).isplayer = human;
    EXPECT_EQ(PreCalcDengyong(hero(21), hero(12), 0), rate) << loyalty << ' ' << like;
  }
}

TEST_F(Formulas, RaisingSoldiersCostsOnlyAHumanFactionItsPeople) {
  group(1).isplayer = true;
  city(1).minzhong = 3;
  city(1).renkou = 3000;
  EXPECT_EQ(Huibing(hero(12)), 300);
  // A tenth of the 3000 people become soldiers and join the reserve of 500. Support of 3 stops at
  // 0.
  EXPECT_EQ(std::tuple(city(1).minzhong, group(1).shengwangbase, city(1).renkou, city(1).yubei),
            std::tuple(0, 95, 2700, 800));
  EXPECT_GT(Mubing(hero(21)), 0);
  // The computer has recruited too, but its city still has its 20000 people.
  EXPECT_EQ(city(2).renkou, 20000);
}

TEST_F(Formulas, AWeakPlundererCannotLeaveNegativeFood) {
  group(1).food = 20;
  GameRandom().ScriptIntegers({1, 1, 3, 5});
  Lueduo(hero(12));
  // The loss is larger than the 20 food in store, so the store stops at 0.
  EXPECT_EQ(std::pair(group(1).gold, group(1).food), std::pair(300, 0));
}

TEST_F(Formulas, AnAllianceNeedsAnOfferThatOutweighsTheHatred) {
  JieMengData offer{.m_source_group = &group(1), .m_dest_group = &group(2), .m_jin = 1250};
  story.GetRelation(1, 2)->hate = 10;  // asks 3000 for six months
  EXPECT_TRUE(CalcJiemeng(offer));
  // One gold less tips the balance, so 1250 is the smallest offer accepted at this hatred.
  offer.m_jin = 1249;
  EXPECT_FALSE(CalcJiemeng(offer));

  // Without any relation there is no hatred to outweigh, and the offer just refused is enough.
  // Making the alliance must then create the missing relation.
  story.relations.Remove(DataRelation::GetCodedIdx(1, 2));
  EXPECT_TRUE(CalcJiemeng(offer));
  JieMeng(group(1), offer);
  // Asked the other way round, since an alliance has no direction.
  EXPECT_TRUE(isAllied(group(2), group(1)));
}

TEST_F(Formulas, OnlyAHumanOfficersNewSkillsAreAnnouncedAndGrowHim) {
  group(1).isplayer = true;
  hero(12).skills = hero(21).skills = {SKILL::HUOJI, SKILL::FUBING};
  GameRandom().ScriptIntegers({0, 0});
  EXPECT_EQ(AddExp(hero(12), 2600, GameRandom()).size(), 4u);
  EXPECT_EQ(std::pair(hero(12).skill_valid, hero(12).wu), std::pair(3, 52));
  // The computer's officer gains experience up to the limit of 60000 but no ability and no
  // announcement.
  EXPECT_TRUE(AddExp(hero(21), 99999, GameRandom()).empty());
  EXPECT_EQ(std::pair(hero(21).exp, hero(21).wu), std::pair(60000, 50));
}

TEST_F(Formulas, OfficersWhoSwapDevelopmentPostsKeepThem) {
  AssignCityDev(city(1), {.m_shangye = &hero(11), .m_nongye = &hero(12)});
  // Each officer is at once the old holder of one post and the new holder of the other. Clearing
  // the old holders after appointing the new ones would wipe out a post just given.
  AssignCityDev(city(1), {.m_shangye = &hero(12), .m_nongye = &hero(11)});
  EXPECT_EQ(hero(12).dandang, HERO_DANDANG::DEV_SHANGYE);
  EXPECT_EQ(hero(11).dandang, HERO_DANDANG::DEV_NONGYE);
}

TEST_F(Formulas, HungerSparesTheLordAndTheUnchangeablyLoyal) {
  hero(11).shiqi = hero(12).shiqi = 50;
  hero(12).zhong = DataHero::kZhongLimit;
  UpdateGroupMonth(story);
  // Hunger costs officer 12 three points of morale, but a loyalty of 255 marks him as unchangeable
  // and stays.
  EXPECT_EQ(std::tuple(hero(11).shiqi, hero(12).shiqi, hero(12).zhong), std::tuple(50, 47, 255));
}

TEST_F(Formulas, DiscontentDrivesPeopleToTheHappiestNeighbour) {
  city(2).minzhong = 39;
  city(1).minzhong = 81;
  city(3).minzhong = 85;
  GameRandom().ScriptIntegers({40, 99});
  // Both neighbours are content enough to attract people, and 85 beats 81.
  EXPECT_EQ(DriftCity(city(2)).refuge, &city(3));
  // The same 200 people who leave city 2 arrive in city 3, so nobody is lost on the way.
  EXPECT_EQ(std::pair(city(2).renkou, city(3).renkou), std::pair(19800, 10200));
}

TEST_F(Formulas, TheComputerBuysTheFirstTechnologyItCanAfford) {
  group(1).gold = 9500;
  AIChooseResearch(group(1));  // its fame is too low for the ram, which comes first
  EXPECT_EQ(group(1).gold, 500);
  // The second call runs because the first returns nothing, so both count as progress and the
  // third one completes the work.
  EXPECT_FALSE(AdvanceResearch(group(1)) || AdvanceResearch(group(1)));
  EXPECT_EQ(AdvanceResearch(group(1)), TECH_ITEM::ZHANCHE);
}

TEST_F(Formulas, ACleverAdviserGivesTwoHints) {
  group(1).isplayer = true;
  // Without an adviser there are no hints, whatever the state of the faction.
  EXPECT_TRUE(SeasonalHints(group(1)).empty());
  group(1).SetCanmou(&hero(12));
  Hire(13);  // disloyal, and the granaries are empty
  // Two things are worth a hint here, and the adviser's wits decide how many he gives: one at 95,
  // both from 96.
  hero(12).zhi = 95;
  EXPECT_EQ(SeasonalHints(group(1)).size(), 1u);
  hero(12).zhi = 96;
  EXPECT_EQ(SeasonalHints(group(1)).size(), 2u);
}

}  // namespace
}  // namespace quorvel
