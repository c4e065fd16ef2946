/*
 * Lets the faction in turn pull armies out of a battle. Retreat checks the whole request first,
 * then resettles the officers who live in the defended city, sees to the governors, and finally
 * has each army leave.
 */
#include "battle/rules/retreat.h"

#include <algorithm>

#include "battle/rules/defeat.h"
#include "campaign/rules/officer_changes.h"

namespace quorvel {
namespace {

bool LivesInDefendedCity(const Battle& battle, const l2_ui_army& army) {
  return army.Hero().cityid == battle.war.m_defend_city->id;
}

bool MayRetreat(const Battle& battle, const UnitList& armies, const DataCity* refuge) {
  const std::vector<DataCity*> cities = RetreatCities(battle);
  if (battle.open_move || cities.empty() || armies.empty()) return false;
  UnitList candidates = RetreatCandidates(battle);
  for (l2_ui_army* army : armies) {
    // Each army found is struck off the candidates, so one listed twice fails the second time, as
    // does one that may not go.
    if (std::erase(candidates, army) == 0) return false;
  }
  return !NeedsRefuge(battle, armies) || std::ranges::count(cities, refuge) > 0;
}

}  // namespace

std::vector<DataCity*> RetreatCities(const Battle& battle) {
  return battle.war.m_defend_city->GetCityLinkByFilter([&](const DataCity& city) {
    return city.m_groupid == battle.in_turn->group->id || city.m_groupid == DataGroup::ID_INVALID;
  });
}

UnitList RetreatCandidates(const Battle& battle) {
  UnitList armies = battle.in_turn->units;
  std::erase_if(armies, [](const l2_ui_army* army) { return !army->CanAct() || army->Record().m_underarrest; });
  return armies;
}

bool NeedsRefuge(const Battle& battle, const UnitList& armies) {
  return std::ranges::any_of(armies, [&](const l2_ui_army* army) { return LivesInDefendedCity(battle, *army); });
}

Task<bool> Retreat(Battle& battle, UnitList armies, DataCity* refuge) {
  if (!MayRetreat(battle, armies, refuge)) co_return false;
  DataCity& defended = *battle.war.m_defend_city;
  bool governor_left = false;
  for (l2_ui_army* army : armies) {
    if (!LivesInDefendedCity(battle, *army)) continue;
    governor_left |= defended.Taishou() == &army->Hero();
    // The refuge cannot be null here: a resident among the armies makes NeedsRefuge true, and
    // MayRetreat has then found the refuge among the retreat cities.
    HeroMove(army->Hero(), *refuge);
    if (!refuge->Taishou()) AutoSelectTaishou(*refuge);
  }
  // The defended city chooses once, after all the moves, so that its new governor is not picked
  // from officers still about to go.
  if (governor_left) AutoSelectTaishou(defended);
  for (l2_ui_army* army : armies) co_await DoLeaveInternal(battle, *army);
  co_return true;
}

void AutoSelectTaishou(DataCity& city) {
  // A city without officers keeps its governor as it is; taking the front of an empty list would
  // be undefined.
  if (city.m_herolist.empty()) return;
  const auto lord = std::ranges::find_if(city.m_herolist, &DataHero::isMaster);
  city.SetTaishou(lord == city.m_herolist.end() ? city.m_herolist.front() : *lord);
}

}  // namespace quorvel
