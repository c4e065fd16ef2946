/*
 * Decides which neighbouring city a computer faction attacks and finds it an ally when its own
 * armies fall short. AIChooseTarget takes the candidates in order and tests strength, then
 * hostility, then food. AICallAlly works on a battle whose attackers are already listed and uses
 * the same ranking of allies as the strength test. Random draws take part, so two calls on the
 * same state can differ.
 */
#include "campaign/ai/attack_plans.h"

#include <unordered_map>

#include "campaign/ai/tasks.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/levels.h"
#include "campaign/rules/military.h"
#include "campaign/rules/ranking.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kMonthsOfPeace = 6;
constexpr int kMonthsBeforeAllies = 36;
constexpr size_t kFewestOfficers = 4;
constexpr int kAttackersCountedDays = 15;
constexpr int kDefendersCountedDays = 20;
constexpr int kChanceAgainstComputer = 15;

// The armies are drawn up in a scratch battle, so that an estimate leaves no trace in a real one.
int SoldiersWithin(const DataGroup& group, const DataCity& city, int days) {
  DataBattle scratch;
  return CalcShibing(AICalcHeroToWar(scratch, group, city, days, kMostArmies));
}

int SoldiersOffered(const DataGroup& ally, const DataCity& city) {
  DataBattle scratch;
  return CalcShibing(AICalcHeroToWarForAllies(scratch, ally, city, kMostArmies));
}

// Against a human owner the enemy's count is first scaled by difficulty: at 0.8, 10000 enemies are
// matched by 8100 soldiers but not by 7900.
bool LooksWinnable(const DataGroup& group, const DataCity& city) {
  if (!city.m_group) return true;
  const DataStory& story = *group.story;
  int own = SoldiersWithin(group, city, kAttackersCountedDays);
  const int enemy = SoldiersWithin(*city.m_group, city, kDefendersCountedDays);
  if (!city.m_group->isplayer) return enemy <= own;
  const bool counts_on_ally = GameRandom().Value() < PerDifficulty{0.1f, 0.2f, 0.5f, 0.0f}.In(story);
  if (counts_on_ally && story.MonthGone() >= kMonthsBeforeAllies) {
    const std::vector<DataGroup*> allies = AIGetAlliesToDest(group, city);
    // Having counted on an ally, the faction drops the city when there is none, even if its own
    // soldiers would do.
    if (allies.empty()) return false;
    own += SoldiersOffered(*allies.front(), city);
  }
  return PerDifficulty{0.9f, 0.8f, 0.7f, 1.0f}.In(story) * enemy <= own;
}

bool ResolvesToAttack(const DataGroup& group, const DataGroup& owner) {
  const DataStory& story = *group.story;
  const int hate = GetHate(group, owner);
  // Months add to the hate up to a cap: hate 12 after 60 months gives 12 + 10 = 22, which a cap of
  // 20 cuts to 20.
  const int chance = owner.isplayer ? std::min(hate + story.MonthGone() / 6, PerDifficulty{20, 35, 50, 50}.In(story))
                                    : kChanceAgainstComputer;
  return hate >= 1 && GameRandom().Range(0, 100) < chance;
}

bool CanFeedAttack(const DataGroup& group, const DataCity& city) {
  DataBattle scratch;
  return CalcBingliangNeed(AICalcHeroToWar(scratch, group, city, kAttackMarchDays, kMostArmies), true) <= group.food;
}

}  // namespace

DataCity* AIChooseTarget(const DataGroup& group) {
  AILog("jingong");
  if (group.story->MonthGone() < kMonthsOfPeace || group.GetDataHeros().size() < kFewestOfficers) return nullptr;
  for (DataCity* city : GetBestGeoNeighborCityToGet(group)) {
    if (city->hasbattle || !LooksWinnable(group, *city)) continue;
    if (!city->m_group) return city;
    // The first owner it resolves to attack ends the search: without food for that city the answer
    // is null and later candidates are not tried.
    if (ResolvesToAttack(group, *city->m_group)) return CanFeedAttack(group, *city) ? city : nullptr;
  }
  return nullptr;
}

std::vector<DataGroup*> AIGetAlliesToDest(const DataGroup& group, const DataCity& destcity) {
  std::vector<DataGroup*> allies;
  if (!destcity.m_group) {
    LogError("err:destcity group = null");
    return allies;
  }
  // By friendship, hate 5 ranks as -5, ahead of hate 20 as -20; otherwise the soldiers on offer
  // decide.
  const bool by_friendship = PerDifficulty{true, true, false, false}.In(*group.story);
  std::unordered_map<const DataGroup*, int> worth;
  for (const DataCity* city : destcity.m_citylink) {
    DataGroup* other = city->m_group;
    if (!other || other == &group || other == destcity.m_group || isAllied(*other, *destcity.m_group)) continue;
    allies.push_back(other);
    if (!worth.contains(other))
      worth[other] = by_friendship ? -GetHate(*other, group) : SoldiersOffered(*other, destcity);
  }
  return HighestFirst(allies, [&](const DataGroup* ally) { return worth.at(ally); });
}

void AICallAlly(DataBattle& battle) {
  const DataCity& city = *battle.m_defend_city;
  const float caution = PerDifficulty{0.8f, 1.2f, 1.5f, 1.2f}.In(*city.story);
  // With caution 1.5, 8000 defenders count as 12000, so 12000 attackers still go alone. The city
  // must have an owner.
  if (caution * SoldiersWithin(*city.m_group, city, kDefendersCountedDays) <= CalcShibing(battle.m_groupa_armylist)) {
    return;
  }
  const std::vector<DataGroup*> allies = AIGetAlliesToDest(*city.story->GetGroup(battle.m_groupa_id), city);
  if (allies.empty()) return;
  battle.m_allya_armylist = AICalcHeroToWarForAllies(battle, *allies.front(), city, kMostArmies);
  if (!battle.m_allya_armylist.empty()) battle.m_groupa_id_ally = allies.front()->id;
}

// A defender who arrives on the same day as the first attacker is still in time.
bool CanResist(const DataBattle& battle, const ArmyList& defenders) {
  return battle.m_defend_city->GetShibing(false) > 0 && !defenders.empty() &&
         FindFirstInDays2War(battle.m_groupa_armylist) >= FindFirstInDays2War(defenders);
}

}  // namespace quorvel
