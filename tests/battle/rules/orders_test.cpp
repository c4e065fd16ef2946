/*
 * Checks which orders an army may be given and what an accepted order leaves behind. The tests
 * place armies on a small field, act through the fixture's helpers or the rule functions, and then
 * read the armies, the grid, the cities or the recorded events. Within a test the order of calls
 * matters: a move stays open, and can be cancelled, until a further order or an arrival settles
 * it.
 */
#include <gmock/gmock.h>

#include "battle/rules/retreat.h"
#include "battle/support/small_field.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Orders : public ::testing::Test, public SmallField {
 protected:
  // The strings run from the top row down while y counts up from 0 at the bottom, so the C that
  // opens the second string is cell (0, 2) and the mark in the last string is (0, 0).
  Orders() : SmallField({"......C", "C......", ".......", "\"......"}) {}

  std::vector<L2ARMYCMD> Menu(const l2_ui_army& of, bool beforemove) const {
    std::vector<L2ARMYCMD> commands;
    for (const MenuEntry& entry : GetMenuV2(*battle, of, beforemove).entries) commands.push_back(entry.Cmd());
    return commands;
  }
  void Cancel(CancelledAt step) { CancelCommand(*battle, step).Result(); }

  // SmallField is a base class and so is built before these members, which lets Put place armies
  // here.
  l2_ui_army& army = Put(1, {1, 1});
  l2_ui_army& enemy = Put(2, {1, 2});
};

TEST_F(Orders, TheMenuShrinksAfterAMoveAndInConfusion) {
  army.Hero().skills = {SKILL::HUOJI, SKILL::HUOJIAN, SKILL::JILI, SKILL::QIYU};
  army.SetZhenxing(kRush);
  army.SetQili(60);
  EXPECT_THAT(Menu(army, true),
              ElementsAre(YIDONG, ZHENXING, FANGXIANG, TONGCHANG, YIJI, GONGSHI, HUOJIAN, TUJI, HUOJI, QIYU, JILI));
  EXPECT_THAT(Menu(army, false), ElementsAre(TONGCHANG, YIJI, TUJI));
  army.Hero().skills.insert(army.Hero().skills.end(), {SKILL::QISHE, SKILL::BUZHEN});
  // The two added skills bring ZHENXING, GONGSHI and HUOJIAN back after a move.
  EXPECT_THAT(Menu(army, false), ElementsAre(ZHENXING, TONGCHANG, YIJI, GONGSHI, HUOJIAN, TUJI));

  war.m_weather = WEATHER::RAIN;
  // One short of the 60 that JILI costs. HUOJI costs nothing and QIYU only 20, so those two go
  // because of the rain.
  army.SetQili(59);
  battle->barred = {YIJI};
  EXPECT_THAT(Menu(army, true), ElementsAre(YIDONG, ZHENXING, FANGXIANG, TONGCHANG, GONGSHI, TUJI));
  army.SetHunluan(true);
  EXPECT_THAT(Menu(army, true), ElementsAre(YIDONG, TONGCHANG));
}

TEST_F(Orders, OnlyAnAttackerShootsAtRattan) {
  // Both carry the same skill, so the two answers differ by side alone.
  army.Hero().skills = enemy.Hero().skills = {SKILL::TENGJIA};
  EXPECT_TRUE(GetMenuV2(*battle, army, true).Offers(GONGSHI, enemy));
  EXPECT_FALSE(GetMenuV2(*battle, enemy, true).Offers(GONGSHI, army));
}

TEST_F(Orders, WhatWasNotOfferedChangesNothing) {
  // Among these are a cell out of reach, an occupied one, one off the field, an empty target cell
  // and a skill the army lacks. A refusal must leave the army as it was, since the next order
  // starts from the same state.
  const Order refused[] = {{YIDONG, {6, 1}},
                           {YIDONG, {1, 2}},
                           {YIDONG, {-9, 70000}},
                           {TONGCHANG, {0, 1}},
                           {HUOJI, {1, 2}},
                           {ROLLBACK},
                           {L2ARMYCMD{999}},
                           {BUZHEN},
                           {.cmd = ZHENXING, .formation = kHill},
                           {.cmd = FANGXIANG, .dir = DIR{4}}};
  for (const Order& order : refused) EXPECT_FALSE(Give(army, order)) << EnumName(order.cmd);
  EXPECT_FALSE(Give(enemy, TONGCHANG, {1, 1}));
  army.SetActed(true);
  EXPECT_FALSE(Give(army, TONGCHANG, {1, 2}));
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(Orders, AMoveStaysOpenUntilTheNextOrder) {
  l2_ui_army& other = Put(1, {5, 0});
  ASSERT_TRUE(Give(army, YIDONG, {3, 1}));
  EXPECT_EQ(army.Dir(), DIR::RIGHT);
  EXPECT_FALSE(Give(army, YIDONG, {4, 1}));
  // While one army's move is open, another army cannot start its own.
  EXPECT_FALSE(Give(other, YIDONG, {4, 0}));
  Cancel(CancelledAt::kFacing);
  EXPECT_EQ(battle->grid.GetArmy({1, 1}), &army);
  EXPECT_EQ(army.Dir(), DIR::DOWN);

  Give(army, YIDONG, {3, 1});
  Give(army, {.cmd = FANGXIANG, .dir = DIR::UP});
  EXPECT_TRUE(army.Acted());
  army.SetActed(false);  // as by a miracle
  // Facing closed the move, so nothing is left to cancel even with the acted flag cleared.
  Cancel(CancelledAt::kTarget);
  EXPECT_EQ(army.GridXY(), GRIDXY(3, 1));
}

TEST_F(Orders, AMoveThatTookACastleCellStands) {
  Give(army, YIDONG, {0, 2});
  // Stepping onto the cell does not take it; Arrive does, and from then on a cancel has no effect.
  EXPECT_FALSE(battle->grid.GetL2Tile({0, 2}).m_occput);
  EXPECT_TRUE(Arrive(*battle).Result());
  Cancel(CancelledAt::kTarget);
  EXPECT_TRUE(battle->grid.GetL2Tile({0, 2}).m_occput);
  EXPECT_EQ(army.GridXY(), GRIDXY(0, 2));
  EXPECT_EQ(army.Hero().yongming, 50);
  EXPECT_TRUE(army.Acted());
}

TEST_F(Orders, TheMarshDropsTheCommandThatFollowsAMove) {
  enemy.SetGridXY({0, 1});
  Give(army, YIDONG, {0, 0});
  random.ScriptValues({0.59f});
  // True means that the order was accepted, not that it was carried out: the confusion strikes
  // first and the enemy keeps all 8000 soldiers.
  EXPECT_TRUE(Give(army, TONGCHANG, {0, 1}));
  EXPECT_TRUE(army.Hunluan());
  EXPECT_EQ(enemy.Shibing(), 8000);
  EXPECT_FALSE(battle->open_move);
}

TEST_F(Orders, FacingIsFreeAndAFormationUsesTheTurnWithoutBuzhen) {
  const Order reform{.cmd = ZHENXING, .formation = kPlain};
  Give(army, {.cmd = FANGXIANG, .dir = DIR::LEFT});
  EXPECT_FALSE(army.Acted());
  Give(army, reform);
  EXPECT_TRUE(army.Acted());

  l2_ui_army& deft = Put(1, {5, 0}, {SKILL::BUZHEN});
  Give(deft, reform);
  EXPECT_TRUE(Give(deft, YIDONG, {4, 0}));
  // BUZHEN keeps the turn open after a change of formation, but does not allow a second change in
  // it.
  EXPECT_FALSE(Give(deft, reform));
}

TEST_F(Orders, AnAllyEndsItsOwnTurn) {
  const l2_ui_army& ally = Put(4, {5, 0});
  battle->in_turn = &battle->defender_ally;
  EndTurn(*battle).Result();
  EXPECT_TRUE(ally.Acted());
  EXPECT_FALSE(army.Acted());
}

TEST_F(Orders, ARetreatMovesTheGarrisonAndLeavesBothCitiesGoverned) {
  DataCity& home = *war.m_defend_city;
  DataCity& refuge = *story->GetCity(3);
  l2_ui_army& second = Put(2, {4, 0});
  l2_ui_army& governor = Put(2, {5, 0});
  home.SetTaishou(&governor.Hero());
  battle->in_turn = &battle->defender;
  EXPECT_THAT(RetreatCities(*battle), ElementsAre(&refuge));
  EXPECT_FALSE(Retreat(*battle, {&enemy}, story->GetCity(1)).Result());
  EXPECT_FALSE(Retreat(*battle, {&army}, &refuge).Result());

  ASSERT_TRUE(Retreat(*battle, {&enemy, &second}, &refuge).Result());
  // Filled between the two retreats, so that the former governor of the home city arrives at a
  // post already taken and must not displace its holder.
  refuge.SetTaishou(&second.Hero());
  ASSERT_TRUE(Retreat(*battle, {&governor}, &refuge).Result());
  EXPECT_EQ(refuge.m_groupid, 2);
  EXPECT_EQ(refuge.Taishou(), &second.Hero());
  EXPECT_EQ(home.Taishou(), story->GetHero(21));
  EXPECT_TRUE(governor.Leave());
  EXPECT_THAT(battle->defender.units, IsEmpty());
}

}  // namespace
}  // namespace quorvel
