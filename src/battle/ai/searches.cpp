/*
 * Finds the nearest castle cell or enemy for an army and turns the army towards a target.
 * Candidates are filtered first and then ranked by Distance between cells, so the length of the
 * way there plays no part. Both searches report an empty result, as nullopt or null, which callers
 * must check.
 */
#include "battle/ai/searches.h"

#include <algorithm>
#include <cmath>

#include "battle/ai/positions.h"

namespace quorvel::tactics {
namespace {

// An enemy with TENGJIA can only be harmed with HUOJI, and an archer needs HUOJIAN as well.
bool CanHarm(const l2_ui_army& army, const l2_ui_army& enemy) {
  if (!enemy.isSkill(SKILL::TENGJIA)) return true;
  return army.isSkill(SKILL::HUOJI) && (army.m_attacktype != AI_ATTACK_TYPE::ARCHER || army.isSkill(SKILL::HUOJIAN));
}

// The bands are lopsided: left ends 35 degrees below the horizontal, right 55. So (-10, -8) is
// DOWN, as 8 exceeds 7.0, but (10, -8) is RIGHT, as 8 is below 14.3. An exact upward diagonal is
// UP.
DIR Bearing(int dx, int dy) {
  constexpr float kTan35 = 0.7002075f;
  constexpr float kTan55 = 1.428148f;
  if (dy > 0 && dy >= std::abs(dx)) return DIR::UP;
  if (dx < 0) return -dy <= -dx * kTan35 ? DIR::LEFT : DIR::DOWN;
  return -dy <= dx * kTan55 ? DIR::RIGHT : DIR::DOWN;
}

}  // namespace

std::optional<GRIDXY> GetNearestCity(const Battle& battle, const l2_ui_army& army, AI_CITY_FILTER filter) {
  const PathFinder ways(battle.grid, army);
  CellList cells = battle.grid.GetMainL2CityList();
  std::erase_if(cells, [&](GRIDXY cell) {
    const L2Tiled& tile = battle.grid.GetL2Tile(cell);
    // With EMPTY, the cell the army itself stands on drops out too.
    return (filter == AI_CITY_FILTER::EMPTY ? tile.m_army != nullptr : tile.m_occput) || !ways.Reaches(cell);
  });
  if (cells.empty()) return std::nullopt;
  return std::ranges::min(cells, {}, [&](GRIDXY cell) { return Distance(army.GridXY(), cell); });
}

l2_ui_army* GetNearestEnemy(const Battle& battle, const l2_ui_army& army, bool checkattackable) {
  UnitList enemies = battle.UnitsOfSide(!army.isAttacker());
  if (checkattackable) {
    const PathFinder ways(battle.grid, army);
    std::erase_if(enemies, [&](const l2_ui_army* enemy) {
      return !CanHarm(army, *enemy) || CalcAttackPos(battle, ways, army, *enemy).empty();
    });
  }
  if (enemies.empty()) return nullptr;
  return std::ranges::min(enemies, {},
                          [&](const l2_ui_army* enemy) { return Distance(army.GridXY(), enemy->GridXY()); });
}

void DirToDestArmy(l2_ui_army& army, const l2_ui_army& target) {
  army.SetDir(Bearing(target.GridXY().x - army.GridXY().x, target.GridXY().y - army.GridXY().y));
}

void FaceNearestEnemy(const Battle& battle, l2_ui_army& army) {
  if (const l2_ui_army* enemy = GetNearestEnemy(battle, army, /*checkattackable=*/false)) DirToDestArmy(army, *enemy);
}

}  // namespace quorvel::tactics
