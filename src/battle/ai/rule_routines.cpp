/*
 * Runs one army's day by fixed rules, with separate routines for attackers, defenders and armies
 * that should fall back. Each tries its steps in order of urgency: retreat, escape from fire,
 * change of formation, stratagem, then attack or march. After a step that may use the turn,
 * Acted() decides whether to go on, and after a march Hunluan() does too. These checks must stay
 * between the steps, or an army could do several things in one day.
 */
#include "battle/ai/rule_routines.h"

#include <algorithm>
#include <limits>

#include "battle/ai/formations.h"
#include "battle/ai/positions.h"
#include "battle/ai/rule_choices.h"
#include "battle/ai/searches.h"
#include "battle/rules/menu.h"
#include "battle/rules/movement.h"

namespace quorvel::tactics {
namespace {

constexpr int kFar = std::numeric_limits<int>::max();
constexpr int kLeastDefenders = 1500;

// Without Shangbing, fewer than 3000 soldiers is enough to fall back. With it, an army in shelter
// stays on the defensive; outside, 3500 soldiers fall back with 3600 Shangbing but fight on with
// 3000.
bool AICheckNeedRetrieve(const Battle& battle, const l2_ui_army& army) {
  if (army.Shangbing() <= 0) return army.Shibing() < 3000;
  return battle.IsShelter(army.GridXY()) || (army.Shangbing() > army.Shibing() && army.Shibing() < 4000);
}

Task<> EscapeFromFire(Battle& battle, l2_ui_army& army) {
  if (!battle.grid.GetFire(army.GridXY())) co_return;
  // With the stay check on, only cells where the army can end its move are compared. On equal
  // m_risk the first one wins.
  const CellList range = GetMoveRange(battle, army, army.GridXY(), /*check_stay=*/true);
  if (range.empty()) co_return;
  const GRIDXY safest = std::ranges::min(range, {}, [&](GRIDXY cell) { return battle.grid.GetL2Tile(cell).m_risk; });
  co_await DoAIMoveInternal(battle, army, safest);
}

// True when a stratagem has used the army's turn.
Task<bool> TrySkill(Battle& battle, l2_ui_army& army) {
  co_await DoSkill(battle, army);
  // The pause follows only a stratagem that was carried out, so an army without one goes straight
  // on.
  if (army.Acted()) co_await battle.show.Pause(1);
  co_return army.Acted();
}

// An attacker goes for the nearest castle cell, unless an enemy is nearer still.
std::optional<GRIDXY> ChooseObjective(const Battle& battle, const l2_ui_army& army) {
  std::optional<GRIDXY> city = GetNearestCity(battle, army, AI_CITY_FILTER::NO_OCCUPT);
  // An objective has to be a cell the army can stop on, so an occupied castle cell is exchanged
  // for a free one near it.
  if (city && !battle.grid.CanStay(*city, army)) city = AIGetFreeGridAround(battle, army, *city, POSTYPE::SAFE);
  const l2_ui_army* enemy = GetNearestEnemy(battle, army, /*checkattackable=*/true);
  // An enemy must be strictly nearer to draw the army off: with the castle cell 5 away, an enemy
  // at 4 does and one at 5 doesn't. Without a castle cell, any enemy found is the objective.
  if (!enemy || (city && Distance(army.GridXY(), enemy->GridXY()) >= Distance(army.GridXY(), *city))) return city;
  return GetBestAttackPosEx(battle, army, *enemy);
}

bool CanRaidCamp(const Battle& battle, const l2_ui_army& army, const l2_ui_army* enemy) {
  const GRIDXY camp = battle.m_attackerbase_pos;
  // Without an enemy the distance counts as the largest int, so the camp is nearer by definition.
  // The path search comes last in the test below, and runs only if the camp exists and is near
  // enough.
  const int to_enemy = enemy ? Distance(army.GridXY(), enemy->GridXY()) : kFar;
  return camp != GRIDXY::Invalid && Distance(army.GridXY(), camp) < to_enemy &&
         PathFinder(battle.grid, army).Reaches(camp);
}

// False when there is no enemy, or no better cell to attack it from.
Task<bool> CloseIn(Battle& battle, l2_ui_army& army, const l2_ui_army* enemy) {
  const std::optional<GRIDXY> cell = enemy ? GetBestAttackPosEx(battle, army, *enemy) : std::nullopt;
  // Standing on the best cell already counts as not marching, so Sally still attacks with the
  // choices open before a move.
  if (!cell || *cell == army.GridXY()) co_return false;
  co_await DoAIMoveInternal(battle, army, *cell);
  DirToDestArmy(army, *enemy);
  co_await battle.show.Focus(army);
  co_return true;
}

Task<> Sally(Battle& battle, l2_ui_army& army) {
  const l2_ui_army* enemy = GetNearestEnemy(battle, army, /*checkattackable=*/true);
  if (CanRaidCamp(battle, army, enemy)) {
    co_await DoAIMoveInternal(battle, army, battle.m_attackerbase_pos);
    if (!army.Hunluan()) co_await AttackWeakestArmy(battle, army, /*beforeMove=*/false);
    co_return;
  }
  // These armies can still attack after moving, so they close in first. An archer without QISHE
  // attacks from where it stands and moves up only if that fails.
  const bool strikes_on_the_move = army.m_attacktype == AI_ATTACK_TYPE::FOOT ||
                                   (army.m_attacktype == AI_ATTACK_TYPE::ARCHER && army.isSkill(SKILL::QISHE));
  bool marched = false;
  if (strikes_on_the_move) marched = co_await CloseIn(battle, army, enemy);
  if (army.Hunluan()) co_return;
  co_await AttackWeakestArmy(battle, army, /*beforeMove=*/!marched);
  if (army.Acted()) co_return co_await battle.show.Pause(1);
  // Nothing could be attacked, so the rest of the day goes into getting nearer. The result no
  // longer matters.
  co_await CloseIn(battle, army, enemy);
}

}  // namespace

Task<> AttackByRules(Battle& battle, l2_ui_army& army) {
  // The flag is set afresh each day and read by AIChangeBestZhenxing, so it must be written before
  // AIRetrie runs.
  army.AI_Defend = AICheckNeedRetrieve(battle, army);
  if (army.AI_Defend) co_return co_await AIRetrie(battle, army);
  co_await EscapeFromFire(battle, army);
  // If the escape has used the turn, the army may still get in an attack from the menu for armies
  // that have moved.
  if (army.Acted()) co_return co_await AttackWeakestArmy(battle, army, /*beforeMove=*/false);
  co_await ChangeBestZhenxingForAttack(battle, army);
  if (army.Acted()) co_return;
  const bool schemed = co_await TrySkill(battle, army);
  if (schemed) co_return;
  co_await AttackWeakestArmy(battle, army, /*beforeMove=*/true);
  if (army.Acted()) co_return;
  const std::optional<GRIDXY> objective = ChooseObjective(battle, army);
  if (!objective) co_return;
  co_await DoAIMoveInternal(battle, army, *objective);
  if (!army.Hunluan()) co_await AttackWeakestArmy(battle, army, /*beforeMove=*/true);
}

Task<> DefendByRules(Battle& battle, l2_ui_army& army) {
  army.AI_Defend = army.Shibing() < kLeastDefenders;
  if (army.AI_Defend) co_return co_await AIRetrie(battle, army);
  co_await EscapeFromFire(battle, army);
  if (army.Acted()) co_return;
  co_await ChangeBestZhenxingForAttack(battle, army);
  if (army.Acted()) co_return co_await battle.show.Pause(1);
  const bool schemed = co_await TrySkill(battle, army);
  if (!schemed) co_await Sally(battle, army);
}

Task<> AIRetrie(Battle& battle, l2_ui_army& army) {
  // Set before the formation is chosen, because that choice goes by m_attacktype. HoldPost also
  // comes here, without setting AI_Defend.
  army.m_attacktype = AI_ATTACK_TYPE::ARCHER;
  co_await AIChangeBestZhenxing(battle, army);
  if (army.Acted()) co_return;
  const std::optional<GRIDXY> city = GetNearestCity(battle, army, AI_CITY_FILTER::EMPTY);
  // An army already in shelter doesn't move to another castle cell. It goes straight to the attack
  // below, as does one that finds no empty cell.
  if (city && !battle.IsShelter(army.GridXY())) {
    co_await DoAIMoveInternal(battle, army, *city);
    if (army.Hunluan()) co_return;
    const bool schemed = co_await TrySkill(battle, army);
    if (schemed) co_return;
  }
  co_await AttackWeakestArmy(battle, army, /*beforeMove=*/true);
}

}  // namespace quorvel::tactics
