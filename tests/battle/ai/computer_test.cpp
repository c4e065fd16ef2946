/*
 * Puts armies on small drawn maps and checks what the computer does with them, from the rating of
 * one cell to the orders of a whole side. Field adds two helpers to SmallField: Play runs one
 * army's turn and reads the commands back from the recorded events, and Rating looks up the score
 * of one action. A march leaves no command in these results, so those tests check where the army
 * stands afterwards. The tests of the second generation mostly call its scoring functions
 * directly, without playing a turn.
 */
#include "battle/ai/computer.h"

#include <gmock/gmock.h>

#include "battle/ai/positions.h"
#include "battle/ai/scored_actions.h"
#include "battle/ai/searches.h"
#include "battle/support/small_field.h"

namespace quorvel::tactics {
namespace {

using enum L2ARMYCMD;
using enum L2AI_VERSION;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using XY = GRIDXY;

struct Field : SmallField {
  using SmallField::SmallField;

  // The commands that the computer gives the army for one day.
  std::vector<L2ARMYCMD> Play(L2AI_VERSION version, l2_ui_army& army) {
    // Events pile up in the field, so without this a second call would return the commands of the
    // first as well.
    events.clear();
    l2_ai(version).PlayArmy(*battle, army).Result();
    EXPECT_TRUE(army.Acted());
    std::vector<L2ARMYCMD> commands;
    for (const auto& given : Told<battle_event::CommandGiven>()) commands.push_back(given.cmd);
    return commands;
  }

  // No value means that the action is not offered, which differs from an offer rated 0. Each call
  // rates afresh and may use up scripted random values.
  std::optional<int> Rating(const l2_ui_army& army, L2ARMYCMD cmd) const {
    for (const AttackMethod& method : RateActions(*battle, army, /*beforeMove=*/true)) {
      if (method.cmd == cmd) return method.total_score;
    }
    return std::nullopt;
  }
};

TEST(Computer, FacesByItsOwnBandsAndKeepsItsFacingWithoutAnEnemy) {
  Field field(std::vector(9, std::string(9, '.')));
  l2_ui_army& army = field.Put(1, {4, 4});
  army.SetDir(DIR::LEFT);
  FaceNearestEnemy(*field.battle, army);
  EXPECT_EQ(army.Dir(), DIR::LEFT);

  l2_ui_army& enemy = field.Put(2, {0, 0});
  // The bands are not plain diagonals. Seen from {4, 4}, the enemy at {0, 1} is four cells across
  // and three down, yet the army faces DOWN; at {1, 2}, three across and two down, it faces LEFT.
  const std::pair<XY, DIR> cases[] = {{{5, 5}, DIR::UP},   {{3, 5}, DIR::UP},   {{2, 5}, DIR::LEFT},
                                      {{1, 2}, DIR::LEFT}, {{0, 1}, DIR::DOWN}, {{5, 3}, DIR::RIGHT},
                                      {{6, 1}, DIR::DOWN}, {{6, 5}, DIR::RIGHT}};
  for (const auto& [cell, dir] : cases) {
    enemy.SetGridXY(cell);
    FaceNearestEnemy(*field.battle, army);
    EXPECT_EQ(army.Dir(), dir) << cell;
  }
}

TEST(Computer, WithdrawsASpentAttackerAndHoldsTheKeyPost) {
  for (L2AI_VERSION version : {V1, V2}) {
    Field field({".....K"});
    l2_ui_army& attacker = field.Put(1, {0, 0});
    l2_ui_army& garrison = field.Put(2, {5, 0});
    garrison.AI_Point = 10;
    // The garrison gives no command and stays on its post, but it still turns towards the
    // attacker.
    EXPECT_THAT(field.Play(version, garrison), IsEmpty());
    EXPECT_EQ(garrison.Dir(), DIR::LEFT);
    attacker.SetShibing(2999);
    field.Play(version, attacker);
    EXPECT_TRUE(attacker.Leave());
  }
}

TEST(Computer, PlaysBurningArmiesFirst) {
  Field field;
  // This army is put down first, so the burning one does not lead merely by its place in the order
  // of creation.
  const l2_ui_army& safe = field.Put(1, {0, 0});
  const l2_ui_army& burning = field.Put(1, {0, 4});
  field.Put(2, {6, 0});
  field.battle->grid.SetFire({0, 4}, true);
  l2_ai(V1).GiveOrders(*field.battle).Result();
  EXPECT_EQ(field.Told<battle_event::CommandGiven>().front().army, &burning);
  EXPECT_TRUE(safe.Acted());
}

TEST(FirstGeneration, MarchesOnTheNearerOfCastleAndEnemy) {
  // The castle is 5 cells from the army. An enemy at 0 is just as far, and the tie goes to the
  // castle, so the army gets to 8. An enemy at 2 is 3 cells away, and the army stops beside it at
  // 3.
  for (const auto& [enemy_x, stop_x] : {std::pair(0, 8), std::pair(2, 3)}) {
    Field field({"..........C"});
    l2_ui_army& army = field.Put(1, {5, 0});
    field.Put(2, {enemy_x, 0});
    field.Play(V1, army);
    EXPECT_EQ(army.GridXY(), XY(stop_x, 0));
  }
}

TEST(FirstGeneration, PrefersAStratagemAndOtherwiseFightsTheLargestNeighbour) {
  Field field;
  l2_ui_army& army = field.Put(1, {1, 1}, {SKILL::HUOJI, SKILL::HUNLUAN});
  // This neighbour has half the 8000 men that the other one starts with, so the plain attack later
  // goes to {1, 2}.
  field.Put(2, {2, 1}).SetShibing(4000);
  field.Put(2, {1, 2});
  EXPECT_THAT(field.Play(V1, army), ElementsAre(HUNLUAN));

  army.Hero().skills.clear();
  army.SetActed(false);
  EXPECT_THAT(field.Play(V1, army), ElementsAre(TONGCHANG));
  EXPECT_EQ(field.Told<battle_event::CommandGiven>().front().target, XY(1, 2));
}

TEST(FirstGeneration, TakesToBoatsOnWaterAndRaidsANearCamp) {
  Field field({"~.......C"});
  l2_ui_army& army = field.Put(2, {0, 0});
  field.Put(1, {7, 0});
  army.Hero().formatlist = {SmallField::kWater, SmallField::kPlain};
  field.battle->m_attackerbase_pos = {2, 0};
  EXPECT_THAT(field.Play(V1, army), ElementsAre(ZHENXING));
  EXPECT_EQ(army.Zhenxing(), SmallField::kWater);

  // Changing the formation took the whole first turn, so the raid needs another. The camp is 2
  // cells away and the enemy 7.
  army.SetActed(false);
  field.Play(V1, army);
  EXPECT_EQ(army.GridXY(), XY(2, 0));
}

TEST(SecondGeneration, RatesTheCampByTheDaysItTakesToGetThere) {
  // 550 for each step of the bonus, less (steps + 8) / 2.
  const std::pair<int, int> score_at[] = {{3, 3 * 550 - 5}, {6, 550 - 7}, {7, -7}, {0, -4}};
  // The camp is x steps away. At 3 the bonus counts three times, less 11 / 2 = 5, which makes
  // 1645. At 6 it counts once and at 7 no more. An army already in the camp gets no bonus either,
  // just the -4.
  for (const auto& [x, score] : score_at) {
    Field field({"........."});
    const l2_ui_army& army = field.Put(2, {0, 0});
    field.battle->m_attackerbase_pos = {x, 0};
    PathFinder ways(field.battle->grid, army);
    EXPECT_EQ(CalcTargetPosScore(*field.battle, ways, army, {x, 0}, nullptr).score, score) << x;
  }
}

TEST(SecondGeneration, RatesACellByItsBestAttack) {
  Field field;
  const l2_ui_army& army = field.Put(1, {2, 0});
  const l2_ui_army& enemy = field.Put(2, {2, 2});
  PathFinder ways(field.battle->grid, army);
  const std::vector formations{&army.Formation()};
  const auto score = [&](XY cell) {
    return CalcTargetPosScoreAdv(*field.battle, ways, army, cell, enemy, formations).score;
  };
  // The damage tests give 450 for arrows from the front, 1052 for melee from the front and 1537
  // for melee from behind. The last term is (steps + 8) / 2 again. Shooting from where it stands
  // scores 846, while stepping up to the enemy scores 1052 - 768 - 4 = 280.
  EXPECT_EQ(score({2, 0}), 450 + 2 * 200 - 4);
  EXPECT_EQ(score({3, 1}), 450 + 2 * 200 - 800 - 5);
  // It is rated facing as it does now, so the counter comes from behind.
  EXPECT_EQ(score({2, 1}), 1052 - 1537 / 2 - 4);
}

TEST(SecondGeneration, RatesActionsAndTakesTheBest) {
  Field field;
  l2_ui_army& army = field.Put(1, {1, 1}, {SKILL::GUWU, SKILL::HUNLUAN});
  l2_ui_army& enemy = field.Put(2, {1, 2});
  army.SetDir(DIR::UP);
  EXPECT_EQ(field.Rating(army, TONGCHANG), 0);
  EXPECT_EQ(field.Rating(army, GONGSHI), 450);
  // Each rating draws once. The chance between officers of equal intelligence is 0.6311 in the
  // formula tests, so 0.63 succeeds and 0.64 takes the action off the list.
  field.random.ScriptValues({0.63f, 0.64f});
  EXPECT_EQ(field.Rating(army, HUNLUAN), 500);
  EXPECT_EQ(field.Rating(army, HUNLUAN), std::nullopt);

  army.SetShiqi(90);
  field.war.m_remaintime = 16;
  EXPECT_EQ(field.Rating(army, GUWU), std::nullopt);
  field.war.m_remaintime = 15;
  EXPECT_EQ(field.Rating(army, GUWU), 10 + 600);

  // An attack cannot take more than the 100 men there are, and destroying the enemy is worth 1100
  // more. That beats the 610 for rallying, so the army attacks.
  enemy.SetShibing(100);
  EXPECT_EQ(field.Rating(army, TONGCHANG), 100 + 1100);
  AttackWeakestArmyAdv(*field.battle, army, /*beforeMove=*/true).Result();
  EXPECT_TRUE(enemy.Dead());
}

}  // namespace
}  // namespace quorvel::tactics
