/*
 * Works out how many soldiers an officer may lead, raises new ones into his city's reserve, and
 * measures food, army strength and threat. Both ways of raising take goodwill first, then compute
 * the amount, and RaiseIntoReserve limits it once more by the city's population. The food
 * functions share one daily rate, so the need for a number of days and the days a store lasts stay
 * inverse to each other. UpdateRisk writes its result into the city rather than returning it.
 */
#include "campaign/rules/military.h"

#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kOfficerTroops = 8000;
constexpr int kStrategistTroops = 15000;

float DailyFood(int shibing, bool attacker) { return shibing / 10000.0f * (attacker ? 60 : 35); }

void LoseGoodwill(DataHero& hero, int support, int fame) {
  hero.city->SetMinzhong(hero.city->minzhong - support);
  hero.group->SetShengwangBase(hero.group->shengwangbase - fame);
}

// Caps the intake at a tenth of the population: 5000 wanted from 30000 people gives 3000. The
// population itself is not touched; each caller decides whether the recruits leave it.
int RaiseIntoReserve(DataHero& hero, int wanted) {
  const int raised = std::min(wanted, hero.city->renkou / 10);
  hero.city->yubei += raised;
  hero.acted = true;
  return raised;
}

int WithinPopulation(const DataHero& hero, int soldiers) { return std::max(0, std::min(soldiers, hero.city->renkou)); }

}  // namespace

int CalcMaxShibing(const DataHero& hero) {
  if (hero.isMaster()) return DataHero::ShibingMax;
  const int base = hero.state == HEROSTATE::JUNSHI ? kStrategistTroops : kOfficerTroops;
  // Integer division comes first, so the cap grows in steps of 500: merit 4160 to 4575 gives 10 *
  // 500 + 8000 = 13000. A strategist still has at least 15000.
  if (!hero.story->Config().guanzhi) return std::max(hero.yongming / 416 * 500 + kOfficerTroops, base);
  if (hero.guanzhiid == GuanzhiInfo::ID_INVALID) return base;
  const GuanzhiInfo* office = hero.story->GetGuanzhiInfo(hero.guanzhiid);
  if (!office) LogWarning(Format("invalid guanzhi id:{0}", hero.guanzhiid));
  return office ? std::max(base, office->maxsb) : base;
}

// Wit counts from 75 upwards: 90 gives 160, while 75 or less gives the minimum of 100.
int CalcMaxQili(const DataHero& hero) { return std::max(hero.Zhi() * 4 - 200, 100); }

int CalcMubing(const DataHero& source) {
  return WithinPopulation(source, source.yongming + 10 * source.Mei() + source.group->Shengwang());
}

int CalcHuibing(const DataHero& source) { return WithinPopulation(source, source.WU() * (source.kind + 1) * 10); }

int Mubing(DataHero& hero) {
  const bool human = hero.group->isplayer;
  const int support = human ? GameRandom().Range(1, 3) : 0;
  LoseGoodwill(hero, support, human ? GameRandom().Range(1, 3) : GameRandom().Range(0, 2));
  const int raised = RaiseIntoReserve(hero, CalcMubing(hero));
  // Here only a human faction's recruits are taken out of the population; Huibing takes them out
  // for everyone.
  if (human) hero.city->renkou -= raised;
  return raised;
}

int Huibing(DataHero& hero) {
  const int loss = hero.group->isplayer ? 5 : 1;
  LoseGoodwill(hero, loss, loss);
  const int raised = RaiseIntoReserve(hero, CalcHuibing(hero));
  hero.city->renkou -= raised;
  return raised;
}

int CalcXunlian(const DataHero& source, const DataHero& dest) { return source.WU() / 10 + dest.WU() / 10; }

int CalcBinliangNeed(int shibing, int days, bool attacker) {
  if (days <= 0) LogError(Format("days err:{0}", days));
  return ToInt(DailyFood(shibing, attacker) * days);
}

int CalcBingliangToDays(int shibing, int food, bool attacker) {
  // No soldiers would mean dividing by zero. 10000 attackers eat 60 a day, so 3000 food lasts them
  // 50 days.
  return shibing == 0 ? 0 : ToInt(food / DailyFood(shibing, attacker));
}

int CalcBingliangNeed(const ArmyList& armies, bool attacker) {
  int food = 0;
  for (const DataArmy* army : armies) {
    food += CalcBinliangNeed(army->m_hero->soldier, DataBattle::kWarDays - army->m_daystowar, attacker);
  }
  return food;
}

int CalcShibing(const ArmyList& armies) {
  int soldiers = 0;
  for (const DataArmy* army : armies) soldiers += army->m_hero->soldier;
  return soldiers;
}

void UpdateRisk(DataCity& city) {
  city.m_risk = 0;
  for (const DataCity* neighbour : city.m_citylink) {
    if (neighbour->m_group && neighbour->m_group != city.m_group) city.m_risk += neighbour->GetShibing(false);
  }
  // The added 1 keeps the division valid for a city without soldiers: 5000 hostile soldiers
  // against 4999 give a rate of 1.
  city.m_riskrate = static_cast<float>(city.m_risk) / static_cast<float>(city.GetShibing(false) + 1);
}

}  // namespace quorvel
