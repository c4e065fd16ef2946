/*
 * Settles succession, the choice of governors and the fate of captives, and writes each result
 * into the records instead of returning it. Heirs and governors come from rankings of officers,
 * with a wider search for an heir when nobody qualifies; captives depend on chance.
 */
#include "campaign/ai/decisions.h"

#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "campaign/rules/ranking.h"
#include "core/records/data_helper.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

DataHero* DesignatedSuccessor(const DataGroup& group) {
  // The list's order is the order of preference; those who have left the faction are passed over.
  for (int id : group.premasters) {
    DataHero* hero = group.story->GetHero(id);
    if (hero && hero->groupid == group.id && hero->isWork()) return hero;
  }
  return nullptr;
}

DataHero* HeirAmong(HEROSTATE state, const DataGroup& group, const DataHero& oldmaster) {
  const std::vector<DataHero*> candidates = group.story->GetHeroByFilter(
      [&](const DataHero& hero) { return hero.groupid == group.id && hero.state == state; });
  const HeroFilter is_child = [&](const DataHero& hero) { return hero.parentid == oldmaster.id; };
  if (DataHero* child = Highest(FilterRecords(candidates, is_child), &DataHero::Mei)) return child;
  // Null when there are no candidates, which sends the caller on to the next state.
  return Lowest(candidates, [&](const DataHero* hero) { return CalcLikeCycle(hero->like, oldmaster.like); });
}

}  // namespace

void AISelectNewMaster(DataGroup& group, const DataHero& oldmaster) {
  if (group.Master() || group.masterid != DataHero::ID_INVALID) LogError("master must be null here");
  DataHero* heir = DesignatedSuccessor(group);
  if (!heir) heir = HeirAmong(HEROSTATE::YIBAN, group, oldmaster);
  if (!heir) heir = HeirAmong(HEROSTATE::JUNSHI, group, oldmaster);
  group.SetMaster(heir);
}

void AISelectNewTaishou(DataCity& city) {
  // Pairs compare their first parts first, so a lord with zhong 10 beats an officer with 100.
  const auto claim = [](const DataHero* hero) { return std::pair(hero->isMaster(), hero->zhong); };
  if (DataHero* governor = Highest(city.m_herolist, claim)) city.SetTaishou(governor);
}

void AIProcZhanfu(DataGroup& AIgroup, DataArmy& darmy) {
  DataHero& captive = *darmy.m_hero;
  DataHero& lord = *AIgroup.Master();
  // A captive lord is never asked to join. One who joins keeps his items, as the method ends here.
  if (!captive.isMaster() && CalcDengyong(lord, captive, 100, 0)) {
    darmy.m_zhanfustate = ZHANFU_STATE::JOIN;
    return;
  }
  for (int item : captive.GetItems()) TransferItem(item, captive, lord);
  // Kind 0 gives 3 * 3 / 10 = 0.9 as the chance of execution, kind 2 gives 0.1 and kind 3 none.
  const int cruelty = 3 - lord.kind;
  const bool executed = DataHelper::isSucc(cruelty * cruelty / 10.0f);
  if (executed) captive.state = HEROSTATE::DEAD;
  darmy.m_zhanfustate = executed ? ZHANFU_STATE::KILL : ZHANFU_STATE::RELEASE;
}

}  // namespace quorvel
