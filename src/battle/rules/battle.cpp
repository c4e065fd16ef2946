/*
 * Sets up the four forces of a battle and keeps the lists of its armies. InitArmy creates each
 * army in all_units_, while m_army and the units of its force hold pointers to it. DoRemoveArmy
 * takes an army off those two lists only, so the object lives on and references to it stay valid.
 * The searches build fresh lists, which callers may filter freely.
 */
#include "battle/rules/battle.h"

#include <algorithm>

#include "campaign/rules/military.h"
#include "campaign/rules/war.h"
#include "engine/base/numbers.h"

namespace quorvel {

Battle::Battle(DataStory& story, DataBattle& war, DataCfg tuning, Random& random, Presenter& presenter,
               const CommanderOf& commander_of)
    : story(story), war(war), cfg(std::move(tuning)), random(random), show(presenter), grid(*war.m_defend_city) {
  // The larger of the two figures counts: if kWarDays were 30, then 4 and 7 would leave 23 days.
  war.m_remaintime = DataBattle::kWarDays -
                     std::max(FindFirstInDays2War(war.m_groupa_armylist), FindFirstInDays2War(war.m_groupb_armylist));
  const auto muster = [&](const ArmyList& records, int groupid, bool attacking, bool ally) {
    Force force{.records = &records, .attacker = attacking, .ally = ally};
    // Without allied armies the ally's group is not looked up, and the force has neither group nor
    // commander.
    if (!ally || !records.empty()) force.group = story.GetGroup(groupid);
    // Only the address is kept, so the commander must outlive the battle.
    if (force.group) force.commander = &commander_of(*force.group);
    return force;
  };
  attacker = muster(war.m_groupa_armylist, war.m_groupa_id, /*attacking=*/true, /*ally=*/false);
  attacker_ally = muster(war.m_allya_armylist, war.m_groupa_id_ally, /*attacking=*/true, /*ally=*/true);
  defender = muster(war.m_groupb_armylist, war.m_groupb_id, /*attacking=*/false, /*ally=*/false);
  defender_ally = muster(war.m_allyb_armylist, war.m_groupb_id_ally, /*attacking=*/false, /*ally=*/true);
}

Force& Battle::ForceOf(const l2_ui_army& army) {
  if (army.Record().m_assis) return army.isAttacker() ? attacker_ally : defender_ally;
  return army.isAttacker() ? attacker : defender;
}

// The main force comes before its allies, which settles ties where a caller takes the first of
// equals.
UnitList Battle::UnitsOfSide(bool attacking) const {
  UnitList units = (attacking ? attacker : defender).units;
  const UnitList& allies = (attacking ? attacker_ally : defender_ally).units;
  units.insert(units.end(), allies.begin(), allies.end());
  return units;
}

l2_ui_army* Battle::GetArmy(int armyid) const {
  const auto found = std::ranges::find(m_army, armyid, &l2_ui_army::ArmyId);
  return found == m_army.end() ? nullptr : *found;
}

UnitList Battle::GetArmyInRange(const l2_ui_army& source, int range, ARMY_FILTER filter, bool includeMyself) const {
  UnitList found;
  for (GRIDXY cell : grid.GetRange(source.GridXY(), range)) {
    l2_ui_army* army = grid.GetArmy(cell);
    if (!army || (army == &source && !includeMyself)) continue;
    if (filter == ARMY_FILTER::ALL || army->IsEnemyOf(source) == (filter == ARMY_FILTER::ENEMY)) found.push_back(army);
  }
  // The filter ENEMY drops the source in the scan above even when it was asked for, so it is added
  // here; the count prevents a second entry. An army already removed is not found and stays out.
  l2_ui_army* self = includeMyself ? GetArmy(source.ArmyId()) : nullptr;
  if (self && std::ranges::count(found, self) == 0) found.push_back(self);
  return found;
}

l2_ui_army& Battle::InitArmy(DataArmy& record) {
  DataHero& hero = *record.m_hero;
  const int most = CalcMaxQili(hero);
  hero.tili = DataHero::kTiliMax;
  // Training sets the share of the maximum: with most at 200 and xunlian at 60 the army starts
  // with 120. Whatever the officer had before is overwritten.
  hero.qili = std::clamp(ToInt(static_cast<float>(most * hero.xunlian) / 100), 0, most);
  l2_ui_army& army = all_units_.emplace_back(record, grid);
  ForceOf(army).units.push_back(&army);
  m_army.push_back(&army);
  return army;
}

void Battle::DoRemoveArmy(l2_ui_army& army) {
  std::erase(ForceOf(army).units, &army);
  std::erase(m_army, &army);
}

void Battle::EndConfusion() {
  // Runs over all_units_, not m_army, so that officers of removed armies also get back the
  // formation that confusion replaced with FORMAT_NONE.
  for (l2_ui_army& army : all_units_) army.SetHunluan(false);
}

}  // namespace quorvel
