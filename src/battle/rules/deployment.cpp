/*
 * Places arriving armies on the field and lets a commander who deploys for himself choose cell,
 * formation, facing and camp. IsDue picks the records, PlacesFor finds the cells for each, and
 * InitArmy makes the unit once there is a cell for it. Each placed army takes up room, so the
 * cells are worked out anew for every record, and earlier records choose first. SetAttackerBase
 * offers the cells of the attacker's units, so it must run after they are placed.
 */
#include "battle/rules/deployment.h"

#include <algorithm>
#include <limits>

namespace quorvel {
namespace {

// Those of the wanted cells where the officer's army may stand, or else the cells nearest to them where it may.
CellList PlacesNear(const Battle& battle, const CellList& wanted, const DataHero& hero) {
  const l2_battle_map& grid = battle.grid;
  const auto barred = [&](GRIDXY cell) {
    // A burning cell is closed to everyone but an officer with HUOSHEN.
    return !grid.IsFree(cell) || (grid.GetFire(cell) && !hero.isSkill(SKILL::HUOSHEN));
  };
  CellList places = wanted;
  // Erasing keeps the order of the wanted cells, and callers that take the front rely on it.
  std::erase_if(places, barred);
  if (!places.empty()) return places;

  int least = std::numeric_limits<int>::max();
  for (int index = 0; index < grid.CellCount(); ++index) {
    const GRIDXY cell = grid.CellAt(index);
    if (barred(cell)) continue;
    int distance = std::numeric_limits<int>::max();
    // The distance that counts is the one to the closest wanted cell. If none were wanted, it
    // stays at the maximum for every cell, and all open cells are returned.
    for (GRIDXY each : wanted) distance = std::min(distance, Distance(cell, each));
    // A nearer cell throws out those gathered so far and an equally near one joins them: distances
    // 3, 2, 2, 4 leave the second and third cells.
    if (distance < least) places.clear();
    least = std::min(least, distance);
    if (distance == least) places.push_back(cell);
  }
  return places;
}

bool IsHomeArmy(const Battle& battle, const DataArmy& record) {
  return !record.m_citytowar || record.m_citytowar == battle.war.m_defend_city;
}

CellList PlacesFor(const Battle& battle, const DataArmy& record) {
  // A home army starts at the defence points, any other in the range belonging to the city it set
  // out from.
  const CellList wanted = IsHomeArmy(battle, record) ? battle.grid.GetDefendPointList()
                                                     : battle.grid.GetRangeByL1City(record.m_citytowar->id);
  return PlacesNear(battle, wanted, *record.m_hero);
}

bool IsDue(const Battle& battle, const DataArmy& record) {
  // The look-up by officer keeps an army already on the field from being placed twice when this
  // runs again.
  return battle.war.HasArrived(record) && !record.m_dead && !record.m_leave && !battle.GetArmy(record.m_hero->id);
}

GRIDXY Offered(const CellList& cells, GRIDXY answer) {
  // An answer outside the offer falls back to the first cell. The list must not be empty, which
  // the callers check beforehand.
  return std::ranges::count(cells, answer) > 0 ? answer : cells.front();
}

Task<> ShowArrival(Battle& battle, l2_ui_army& army) {
  co_await battle.show.PointAndFocus(army);
  co_await battle.show.Line(1, "TIPS_SB_ARRIVED", army);
  co_await battle.show.Pause(0.5f);
  co_await battle.show.Tell<battle_event::ArmyAppears>(&army);
  co_await battle.show.Pause(0.5f);
}

// Tells the player what to choose and shows him where. The box stands while he chooses, so that his first tap on a
// place offered takes it.
Task<> Prompt(Battle& battle, const char* key, const DataHero* about, GRIDXY where) {
  co_await battle.show.BoxBeside(key, about);
  co_await battle.show.Hint(key, about);
  co_await battle.show.Tell<battle_event::Focus>(where);
}

Task<> SetPlayerArmyPos(Battle& battle, Commander& commander, l2_ui_army& army, CellList cells) {
  co_await Prompt(battle, "TIPS_SET_ARMY_POS", &army.Hero(), cells.front());
  const GRIDXY cell = co_await commander.ChooseCell(army, cells);
  army.SetGridXY(Offered(cells, cell));
  co_await battle.show.Tell<battle_event::ArmyAppears>(&army);
  co_await battle.show.Point(army);
  const int formation = co_await commander.ChooseFormation(army);
  // A formation the officer has not mastered is ignored, and the army keeps the one it had.
  if (army.Hero().CheckZhenxingAvalid(formation)) army.SetZhenxing(formation);
  co_await battle.show.Hint("TIPS_SET_ARMY_DIR", army);
  const DIR dir = co_await commander.ChooseFacing(army);
  // An answer that is no facing likewise leaves the direction alone.
  if (IsFacing(dir)) army.SetDir(dir);
  co_await battle.show.Hint(nullptr);
}

}  // namespace

Task<> SetDefenderArmyPosition(Battle& battle) {
  if (battle.defender.commander->Deploys()) co_return;
  for (DataArmy* record : battle.war.m_groupb_armylist) {
    if (record->m_daystowar != 0 || !IsHomeArmy(battle, *record) || !IsDue(battle, *record)) continue;
    const CellList places = PlacesFor(battle, *record);
    if (places.empty()) continue;
    l2_ui_army& army = battle.InitArmy(*record);
    army.SetGridXY(places.front());
    // The point is looked up from the army's cell, so this must follow SetGridXY.
    army.AI_Point = battle.grid.GetPointId(army.GridXY());
    co_await ShowArrival(battle, army);
  }
}

Task<> SetArmyPositionInit(Battle& battle) {
  const std::array forces{&battle.defender, &battle.attacker, &battle.defender_ally, &battle.attacker_ally};
  for (Force* force : forces) {
    if (!force->group) continue;
    for (DataArmy* record : *force->records) {
      if (!IsDue(battle, *record)) continue;
      const CellList places = PlacesFor(battle, *record);
      // Skipped before InitArmy, the record stays without a unit, and a later call can try it
      // again.
      if (places.empty()) continue;
      l2_ui_army& army = battle.InitArmy(*record);
      if (force->commander->Deploys()) {
        co_await SetPlayerArmyPos(battle, *force->commander, army, places);
      } else {
        army.SetGridXY(places.front());
        co_await ShowArrival(battle, army);
      }
    }
  }
}

Task<> SetAttackerBase(Battle& battle) {
  const CellList cells = CellsOf(battle.attacker.units);
  // With no units there is no cell to offer, and the camp position stays as it was.
  if (!battle.attacker.commander->Deploys() || cells.empty()) co_return;
  co_await Prompt(battle, "TIPS_SET_CAMP", battle.attacker.Lord(), cells.front());
  const GRIDXY cell = co_await battle.attacker.commander->ChooseCamp(cells);
  battle.m_attackerbase_pos = Offered(cells, cell);
  co_await battle.show.Tell<battle_event::CampPitched>(battle.m_attackerbase_pos);
  co_await battle.show.Tell<battle_event::Pointer>(battle.m_attackerbase_pos);
  co_await battle.show.Hint(nullptr);
}

}  // namespace quorvel
