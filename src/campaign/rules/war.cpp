/*
 * Finds the officers who can reach a city in time for a war, turns them into armies, and settles
 * the food and gold each side gives up. CalcHeroCanWar filters each city's officers, looks for a
 * road and drops late arrivals; the computer's choices rank that result and cut it to size. Armies
 * are made by the battle record passed in, and the lists are pointers to them. PayForWar reads
 * faction ids, ally lists and amounts from the record, so these must be filled in first.
 */
#include "campaign/rules/war.h"

#include "campaign/rules/economy.h"
#include "campaign/rules/military.h"
#include "campaign/rules/ranking.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kDaysPerRoad = 5;
constexpr int kAllyMarchDays = 5;
constexpr int kComputerLeastSoldiers = 4001;
constexpr size_t kComputerHomeGuard = 2;

// A defender, or a computer faction helping an ally, is tested with isWork, the others with
// isFree. A computer faction that is not defending also needs 4001 soldiers per officer and keeps
// two of those officers at home, so five fit officers give three.
std::vector<DataHero*> OfficersWhoMayGo(const DataCity& city, bool defending, bool assit) {
  const bool human = city.m_group->isplayer;
  const bool keeps_guard = !human && !defending;
  const bool even_if_acted = defending || (assit && !human);
  std::vector<DataHero*> officers = city.GetHeroByFilter([=](const DataHero& hero) {
    return (even_if_acted ? hero.isWork() : hero.isFree()) &&
           hero.soldier >= (keeps_guard ? kComputerLeastSoldiers : 1);
  });
  if (!keeps_guard) return officers;
  if (officers.size() <= kComputerHomeGuard) return {};
  for (size_t guard = 0; guard < kComputerHomeGuard; ++guard) {
    // The return above leaves at least three officers here, so neither pass meets an empty list;
    // the size is read again because the list shrinks.
    officers.erase(officers.begin() + GameRandom().Range(0, static_cast<int>(officers.size())));
  }
  return officers;
}

// A road of three entries takes a defender 15 days and anyone else 10. The marching skill saves 5
// days, but a march of 0 days stays at 0 instead of turning negative.
int MarchDays(const DataHero& hero, int roads, bool defending) {
  const int days = kDaysPerRoad * (defending ? roads : roads - 1);
  return days >= kDaysPerRoad && hero.isSkill(SKILL::QIANGXING) ? days - kDaysPerRoad : days;
}

// Soldiers count by the share of the 30 days they are present: 6000 arriving on day 10 weigh 20 *
// 6000 / 30 = 4000, less than 4500 on the spot. Equal weights are decided by war power.
ArmyList BestArmies(ArmyList armies, int most) {
  armies = HighestFirst(std::move(armies), [](const DataArmy* army) {
    const int in_time = (DataBattle::kWarDays - army->m_daystowar) * army->m_hero->soldier / DataBattle::kWarDays;
    return std::pair(in_time, AICalaWP(army->m_hero));
  });
  // The smaller of the two sizes is taken because a larger one would pad the list with null
  // armies.
  armies.resize(std::min<size_t>(armies.size(), most));
  return armies;
}

}  // namespace

CityList GetNeighborCanAttack(const DataGroup& group) {
  CityList targets = GetNeighborEmemyCities(group, true, false);
  std::erase_if(targets, [](const DataCity* city) { return city->hasbattle; });
  return targets;
}

ArmyList CalcHeroCanWar(DataBattle& battle, const DataGroup& group, const DataCity& destcity, int max_delay_days,
                        bool assit) {
  const bool attacking = destcity.m_groupid != group.id;
  const bool defending = !attacking && !assit;
  ArmyList armies;
  for (const DataCity* city : group.GetCities()) {
    const std::vector<DataHero*> officers = OfficersWhoMayGo(*city, defending, assit);
    // The search is skipped when nobody may go, and a city without a road is passed over in the
    // same way.
    const std::optional<CityList> road = officers.empty() ? std::nullopt : FindWay(*city, destcity);
    if (!road) continue;
    for (DataHero* officer : officers) {
      const int days = MarchDays(*officer, static_cast<int>(road->size()), defending);
      if (days > max_delay_days) continue;
      DataArmy* army = armies.emplace_back(battle.NewArmy(*officer));
      army->m_attacker = attacking;
      army->m_daystowar = days;
      army->m_assis = assit;
      // The last entry but one is where the army sets out on its final stretch; a shorter road
      // leaves the field untouched.
      if (road->size() >= 2) army->m_citytowar = (*road)[road->size() - 2];
    }
  }
  return armies;
}

int FindFirstInDays2War(const ArmyList& armylist) {
  int first = DataBattle::kWarDays;
  for (const DataArmy* army : armylist) {
    if (!army->m_dead && !army->m_leave) first = std::min(first, army->m_daystowar);
  }
  return first;
}

ArmyList CityHero2DArmy(DataBattle& battle, const DataCity& city) {
  ArmyList armies;
  for (DataHero* hero : city.m_herolist) armies.push_back(battle.NewArmy(*hero));
  return armies;
}

ArmyList AICalcHeroToWar(DataBattle& battle, const DataGroup& group, const DataCity& destcity, int max_delay_days,
                         int max_hero) {
  return BestArmies(CalcHeroCanWar(battle, group, destcity, max_delay_days, false), max_hero);
}

// The limit of 5 days lets an ally come over a road of two entries, or of three with the marching
// skill.
ArmyList AICalcHeroToWarForAllies(DataBattle& battle, const DataGroup& group, const DataCity& destcity, int max_hero) {
  return BestArmies(CalcHeroCanWar(battle, group, destcity, kAllyMarchDays, true), max_hero);
}

// Squaring favours a specialist: 90 and 10 give 8200, while 60 and 60 give 7200.
int AICalaWP(const DataHero* hero) { return hero->WU() * hero->WU() + hero->Zhi() * hero->Zhi(); }

int CalcWarFood(const DataGroup& group, const ArmyList& armies, bool attacker) {
  return std::min(CalcBingliangNeed(armies, attacker), group.food);
}

// Each call deducts again, so it is made once for each side, after that side's armies, ally and
// food are settled.
void PayForWar(const DataBattle& battle, bool attacker) {
  const DataStory& story = *battle.m_defend_city->story;
  DataGroup& group = *story.GetGroup(attacker ? battle.m_groupa_id : battle.m_groupb_id);
  DataGroup* ally = story.GetGroup(attacker ? battle.m_groupa_id_ally : battle.m_groupb_id_ally);
  // Naming an ally is not enough: nothing is paid unless his army list has entries.
  if (ally && !(attacker ? battle.m_allya_armylist : battle.m_allyb_armylist).empty()) {
    const int gold = attacker ? battle.m_alliesa_need_gold : battle.m_alliesb_need_gold;
    const int food = attacker ? battle.m_alliesa_need_liang : battle.m_alliesb_need_liang;
    Spend(group.gold, gold);
    Spend(group.food, food);
    ally->gold += gold;
    ally->food += food;
  }
  Spend(group.food, attacker ? battle.m_groupa_bingliang : battle.m_groupb_bingliang);
}

// A win is the attacker's win, and the arrest flag is what later brings each officer before the
// victor for judgement.
void SurrenderCity(DataBattle& battle) {
  battle.m_groupb_armylist = CityHero2DArmy(battle, *battle.m_defend_city);
  for (DataArmy* army : battle.m_groupb_armylist) army->m_underarrest = true;
  battle.m_win = true;
}

}  // namespace quorvel
