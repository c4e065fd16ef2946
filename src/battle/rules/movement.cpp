/*
 * Carries out marches and what happens on arrival. `DoMoveInternal` only marches, while
 * `DoAIMoveInternal` also cuts the way down to what can be walked today, enters the last cell and
 * marks the army as moved. Entering means taking or clearing a castle flag, perhaps meeting
 * resistance, and then perhaps sinking into a marsh. The steps are coroutines that wait for the
 * show, so the order of the awaits is the order in which the player sees them.
 */
#include "battle/rules/movement.h"

#include <algorithm>

#include "battle/rules/menu.h"
#include "campaign/rules/experience.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr int kFlagMerit = 50;
constexpr int kResistingSupport = 86;
constexpr int kResistedSoldiers = 2000;

Task<> March(Battle& battle, l2_ui_army& army, CellList path) {
  if (path.empty()) co_return;
  co_await battle.show.Tell<battle_event::March>(&army, path);
  // Read before the army is moved: for a path of one cell this is the old position, and afterwards
  // the two cells would be equal and the facing lost.
  const GRIDXY last_but_one = path.size() > 1 ? path[path.size() - 2] : army.GridXY();
  army.SetGridXY(path.back());
  army.SetDir(FacingTowards(last_but_one, path.back()));
}

Task<> MeetResistance(Battle& battle, l2_ui_army& army) {
  if (battle.war.m_defend_city->minzhong < kResistingSupport) co_return;
  // An army that passes has at least 2001 soldiers, so even a loss of 1000 leaves 1001 and
  // resistance cannot wipe it out.
  if (battle.random.Range(0, 100) >= 50 || army.Shibing() <= kResistedSoldiers) co_return;
  co_await battle.show.Announce(2, "TLK_OCCUPT_CITY_AGAINST", army);
  co_await battle.show.Effect(SkillEffect::FUBING, army, BATTLE_EFFECT::ATTACK_TUJI);
  const int loss = battle.random.Range(500, 1000);
  army.SetShibing(army.Shibing() - loss);
  co_await battle.show.Tell<battle_event::SoldiersChanged>(&army, -loss, false);
}

Task<> DoOccuptCity(Battle& battle, l2_ui_army& army) {
  const GRIDXY cell = army.GridXY();
  if (!army.isAttacker() && battle.isAttackerBase(cell)) co_return co_await battle.show.Say(army, "TLK_OCCUPT_CITY");
  if (battle.grid.GetTerrian(cell) != TERRAIN::CHENG) co_return;
  // Read before `SetFlag` overwrites it. Merit and resistance come only when the flag is new, so
  // standing on a cell already taken earns nothing.
  const bool was_taken = battle.grid.GetL2Tile(cell).m_occput;
  battle.grid.SetFlag(cell, army.isAttacker());
  if (!army.isAttacker() || was_taken) co_return;
  co_await battle.show.Say(army, "TLK_OCCUPT_CITY_1");
  AddYongming(army.Hero(), kFlagMerit);
  co_await MeetResistance(battle, army);
}

Task<> TrapZhao(Battle& battle, l2_ui_army& army) {
  if (army.Hunluan() || army.Formation().type == ZHENXING_TYPE::SHUISHANG) co_return;
  if (battle.grid.GetTerrian(army.GridXY()) != TERRAIN::ZHAO) co_return;
  // Training lowers the chance from 0.8 at 0 to 0.6 at 50 and 0.4 at 100.
  if (!battle.Roll(0.8f - army.Xunlian() * 0.4f / 100)) co_return;
  co_await battle.show.Sound(BATTLE_EFFECT::BAD_DOWN);
  Confuse(army);
  co_await battle.show.Say(army, "TLK_TRAP_ZHAO");
}

}  // namespace

Task<> DoMoveInternal(Battle& battle, l2_ui_army& army, GRIDXY target) {
  co_await battle.show.Sound(BATTLE_EFFECT::MOVE);
  co_await March(battle, army, battle.grid.FindWay(army.GridXY(), target, army));
  army.SetSugong(false);
}

Task<> DoAIMoveInternal(Battle& battle, l2_ui_army& army, GRIDXY target) {
  if (army.GridXY() == target) co_return;
  CellList path = battle.grid.FindWay(army.GridXY(), target, army);
  if (path.empty()) co_return LogWarning(army.Name() + "cant reach " + target.ToString());
  co_await battle.show.Sound(BATTLE_EFFECT::MOVE);
  // The way may be longer than a day's march, and its last cells may be held by a friend. If the
  // range covers the first four cells of six but the fourth is occupied, the path is cut to three.
  const CellList range = GetMoveRange(battle, army, army.GridXY(), /*check_stay=*/true);
  while (!path.empty() && std::ranges::count(range, path.back()) == 0) path.pop_back();
  if (path.empty()) co_return;
  co_await battle.show.Tell<battle_event::CommandGiven>(&army, L2ARMYCMD::YIDONG, path.back());
  co_await battle.show.Tell<battle_event::Pointer>(path.back());
  co_await March(battle, army, path);
  co_await battle.show.Focus(army);
  co_await EnterCell(battle, army);
  army.SetMoved(true);
}

Task<> EnterCell(Battle& battle, l2_ui_army& army) {
  co_await DoOccuptCity(battle, army);
  co_await TrapZhao(battle, army);
}

std::optional<GRIDXY> AIGetFreeGridAround(const Battle& battle, const l2_ui_army& army, GRIDXY centre,
                                          POSTYPE postype) {
  constexpr int kWidestRing = 3;
  const PathFinder ways(battle.grid, army);
  // The first ring with a usable cell decides, and a wider one is tried only when the narrower
  // gave nothing. SAFE then takes the lowest risk, which relies on an earlier `RiskReset`;
  // otherwise the cell nearest to the army wins, counted in grid steps and not along the way. Ties
  // go to the cell found first.
  for (int ring = 1; ring <= kWidestRing; ++ring) {
    CellList cells = battle.grid.GetRange(centre, ring);
    std::erase_if(cells, [&](GRIDXY cell) { return !battle.grid.CanStay(cell, army) || !ways.Reaches(cell); });
    if (cells.empty()) continue;
    return std::ranges::min(cells, {}, [&](GRIDXY cell) {
      return postype == POSTYPE::SAFE ? battle.grid.GetL2Tile(cell).m_risk : Distance(cell, army.GridXY());
    });
  }
  return std::nullopt;
}

void Confuse(l2_ui_army& army) {
  // Both flags go together: a confused army has also used up its action.
  army.SetHunluan(true);
  army.SetActed(true);
}

}  // namespace quorvel
