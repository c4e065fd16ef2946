/*
 * Pins the battle formulas to exact numbers: the men lost to melee, arrows and fire, and the
 * chances of stratagems and other rolls. Pair sets up two equal armies face to face, and each row
 * of a table changes a few things on a new Pair, so the rows do not affect each other. Losses are
 * compared as whole numbers, with fractions cut off. A roll is checked by feeding it random values
 * just below and just above its threshold.
 */
#include "battle/rules/formulas.h"

#include <gtest/gtest.h>

#include "battle/support/small_field.h"

namespace quorvel::l2_helper {
namespace {

// Two equal armies, the source in front of the target.
struct Pair : SmallField {
  Pair() : SmallField({"..C", "...", "..."}) {}
  l2_ui_army& source = Put(1, {1, 0});
  l2_ui_army& target = Put(2, {1, 1});
};

// Against a player the computer's blows count 1.25 times: 1052 becomes 1315, and 450 becomes
// 562.5, cut to 562. On hard the factor is 1.5 for melee, 1578, and 1.75 for arrows, 787. Between
// two players nothing is added.
TEST(Damage, OfMeleeAndArrows) {
  // Equal strengths of 5001 and fronts of 1100: 1100 / 2 + 500 + 2. Arrows: 800 x 1.5 x 0.5 x 1.5 x 0.5.
  const struct {
    const char* name;
    void (*arrange)(Pair&);
    int melee, arrows;
  } cases[] = {
      {"front", [](Pair&) {}, 1052, 450},
      {"back", [](Pair& p) { p.target.SetDir(DIR::UP); }, 1537, 787},
      {"confused", [](Pair& p) { p.target.SetHunluan(true); }, 1597, 450},
      {"camp from behind",
       [](Pair& p) {
         // Still struck from behind, but standing in the camp lowers the loss from 1537 to 931 in
         // melee and from 787 to 337 by arrows.
         p.target.SetDir(DIR::UP), p.battle->m_attackerbase_pos = {1, 1};
       },
       931, 337},
      {"walls",
       [](Pair& p) {
         // The castle is drawn in the top row, which is y = 2, so the target has to move to {2, 2}
         // to be behind the walls. The source follows to stay in front of it.
         p.war.m_defend_city->chengfang = 1000, p.target.SetGridXY({2, 2}), p.source.SetGridXY({2, 1});
       },
       821, 196},
      {"on a player", [](Pair& p) { p.target.Group()->isplayer = true; }, 1315, 562},
      {"on a player, hard",
       [](Pair& p) { p.target.Group()->isplayer = true, p.story->Config().difficult = StoryDifficult::HARD; }, 1578,
       787},
      {"between players", [](Pair& p) { p.target.Group()->isplayer = p.source.Group()->isplayer = true; }, 1052, 450},
      {"high morale", [](Pair& p) { p.source.SetShiqi(100); }, 1263, 562},
      {"a remnant", [](Pair& p) { p.target.SetShibing(80); }, 80, 80}};
  for (const auto& [name, arrange, melee, arrows] : cases) {
    Pair pair;
    arrange(pair);
    // Neither call takes any men away, so both work on the same strength. The remnant shows it:
    // each returns 80, which is also the most that 80 men can lose.
    EXPECT_EQ(CalcAttackNormal(*pair.battle, pair.source, pair.target), melee) << name;
    EXPECT_EQ(CalcGongshi(*pair.battle, pair.source, pair.target), arrows) << name;
  }
}

TEST(Damage, OfFireDependsOnWeatherAndSkills) {
  const struct {
    WEATHER weather;
    std::vector<SKILL> skills;
    int loss, wounded;
  } cases[] = {{WEATHER::FINE, {}, 1500, 1200},
               {WEATHER::CLOUD, {}, 750, 600},
               {WEATHER::FINE, {SKILL::HUOSHEN}, 0, 0},
               {WEATHER::FINE, {SKILL::HUOSHEN, SKILL::TENGJIA}, 3000, 0}};
  for (const auto& [weather, skills, loss, wounded] : cases) {
    Pair pair;
    pair.war.m_weather = weather;
    pair.target.Hero().skills = skills;
    // Unlike the two attack formulas, this one also applies the loss, as the next checks show.
    // Four fifths of the lost are wounded: 1200 of 1500, or 600 of 750 under clouds. HUOSHEN alone
    // makes an army immune, but together with TENGJIA the loss is doubled and nobody is merely
    // wounded.
    EXPECT_EQ(CalcUpdateHuoDamage(*pair.battle, pair.target), loss);
    EXPECT_EQ(pair.target.Shibing(), 8000 - loss);
    EXPECT_EQ(pair.target.Shangbing(), wounded);
  }
}

TEST(Chance, OfAStratagemFollowsIntelligenceAndDifficulty) {
  using enum StoryDifficult;
  const struct {
    int own, theirs;
    StoryDifficult difficulty;
    bool human;
    float chance;
  } cases[] = {{50, 50, NORMAL, false, 0.6311f}, {50, 50, EASY, true, 0.6811f},  {50, 50, HARD, false, 0.7311f},
               {60, 70, NORMAL, false, 0.3616f}, {90, 40, NORMAL, false, 0.99f}, {50, 100, NORMAL, false, 0},
               {0, 0, NORMAL, false, 0.8f}};
  // Equal officers have 0.6311. An easy game adds 0.05 for a human and a hard one 0.1 for the
  // computer. The result stays between 0 and 0.99, as 50 against 100 and 90 against 40 show, and
  // two officers with no intelligence at all still get 0.8.
  for (const auto& [own, theirs, difficulty, human, chance] : cases) {
    Pair pair;
    pair.source.Hero().zhi = own;
    pair.target.Hero().zhi = theirs;
    pair.story->Config().difficult = difficulty;
    pair.source.Group()->isplayer = human;
    EXPECT_NEAR(PreCalcSkillCommon2(*pair.battle, pair.source, pair.target), chance, 1e-4) << own << " " << theirs;
  }
}

TEST(Chance, RollsTurnAtTheirThresholds) {
  const struct {
    const char* name;
    bool (*roll)(Pair&);
    float threshold;
  } cases[] = {{"fire, neither experienced",
                [](Pair& p) {
                  return CalcHuoji(*p.battle, p.source, {1, 1});
                },
                0.5f},
               {"fire on an empty cell",
                [](Pair& p) {
                  // Nobody stands on {0, 0}, which lowers the chance from 0.5 to 0.35.
                  return CalcHuoji(*p.battle, p.source, {0, 0});
                },
                0.35f},
               {"fire arrows",
                [](Pair& p) { return p.source.Hero().exp = 30000, CalcHuoshi(*p.battle, p.source.Hero()); }, 0.75f},
               {"weather", [](Pair& p) { return CalcSkillCommon(*p.battle, p.source); }, 0.25f},
               {"rally", [](Pair& p) { return CalcRetrieveFromSkillCommon(*p.battle, p.source); }, 0.35f},
               {"critical",
                [](Pair& p) {
                  // The comma sets up the officer before the roll. It happens again on the second
                  // call, with the same values, so both rolls meet the same conditions.
                  return p.source.Hero().wu = 91, p.source.Hero().yongming = 4000,
                         CriticalAttack(*p.battle, p.source.Hero());
                },
                0.2f},
               {"duel",
                [](Pair& p) {
                  p.source.Hero().wu = p.target.Hero().wu = 70;
                  p.target.Hero().lenjing = 4;
                  return CalcAcceptYiji(*p.battle, p.source, p.target);
                },
                0.625f}};
  for (const auto& [name, roll, threshold] : cases) {
    Pair pair;
    // Each roll has to draw exactly once. If one drew twice, the first call would use up both
    // values and the second would no longer see the upper one.
    pair.random.ScriptValues({threshold - 0.001f, threshold + 0.001f});
    EXPECT_TRUE(roll(pair)) << name;
    EXPECT_FALSE(roll(pair)) << name;
  }
}

}  // namespace
}  // namespace quorvel::l2_helper
