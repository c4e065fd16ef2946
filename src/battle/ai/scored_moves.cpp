/*
 * Plays one army's day in two stages: it rates cells to stand on, goes to the best, then picks an
 * action there. RatePositions fills the list, AIArmyAdv takes the first maximum, and Approach
 * handles formation, march and facing. The action is rated afresh after the march, from wherever
 * the army then stands. Each stage checks Acted first, since the one before may have used up the
 * day.
 */
#include "battle/ai/scored_moves.h"

#include <algorithm>

#include "battle/ai/formations.h"
#include "battle/ai/positions.h"
#include "battle/ai/scored_actions.h"
#include "battle/rules/movement.h"

namespace quorvel::tactics {
namespace {

std::vector<TargetPos> RatePositions(const Battle& battle, PathFinder& ways, const l2_ui_army& army) {
  std::vector<TargetPos> rated;
  const std::vector<const FormatInfo*> formations = KnownFormations(battle, army);
  for (const l2_ui_army* enemy : battle.UnitsOfSide(!army.isAttacker())) {
    for (GRIDXY cell : CalcAttackPosAdv(battle, ways, army, *enemy)) {
      // A cell can be listed several times, once for each enemy it serves against, each with its
      // own score.
      rated.push_back(CalcTargetPosScoreAdv(battle, ways, army, cell, *enemy, formations));
    }
  }
  const auto consider = [&](GRIDXY cell) {
    if (ways.Reaches(cell)) rated.push_back(CalcTargetPosScore(battle, ways, army, cell, nullptr));
  };
  for (GRIDXY cell : battle.grid.GetMainL2CityList()) {
    // The army's own castle cell stays a candidate whether or not IsFree accepts it.
    if (battle.grid.IsFree(cell) || cell == army.GridXY()) consider(cell);
  }
  if (!army.isAttacker() && battle.grid.IsFree(battle.m_attackerbase_pos)) consider(battle.m_attackerbase_pos);
  return rated;
}

Task<> Approach(Battle& battle, l2_ui_army& army, TargetPos goal, CellList path) {
  // A way of more than one turn calls for a marching formation; otherwise the army already takes
  // the one chosen for the fight.
  if (CalcTurnsOfMoving(battle, army, path) > 1) {
    co_await ChangeZhengxingForMoving(battle, army, path);
  } else if (goal.zx1 != FormatInfo::FORMAT_NONE && goal.zx1 != army.Zhenxing()) {
    co_await battle.show.Pause(0.1f);
    co_await TakeFormation(battle, army, goal.zx1);
  }
  if (!army.Acted()) co_await DoAIMoveInternal(battle, army, goal.pos);
  if (!army.Hunluan() && goal.dest) SetArmyFaceTo(army, goal.dest->GridXY());
}

}  // namespace

Task<> AIArmyAdv(Battle& battle, l2_ui_army& army) {
  PathFinder ways(battle.grid, army);
  const std::vector<TargetPos> rated = RatePositions(battle, ways, army);
  if (rated.empty()) co_return;
  const TargetPos best = std::ranges::max(rated, {}, &TargetPos::score);
  if (best.pos != army.GridXY()) co_await Approach(battle, army, best, ways.WayTo(best.pos));
  if (!army.Acted()) co_await AttackWeakestArmyAdv(battle, army, /*beforeMove=*/!army.Moved());
}

}  // namespace quorvel::tactics
