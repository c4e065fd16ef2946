/*
 * Moves a computer faction's officers between its cities and keeps up its stores, soldiers and
 * training. AIJunshiBushu swaps a strong officer from a city without risk for a weaker one in
 * danger, or sends a single officer when no such city has any. AIJunshiFazhan sees to the stores
 * first and may stop there; otherwise it raises soldiers, hands out reserves and trains. Both rank
 * cities by risk, so after a move AIAnalyze refreshes the risk and both cities get their governor
 * chosen anew.
 */
#include "campaign/ai/military_tasks.h"

#include "campaign/ai/decisions.h"
#include "campaign/ai/tasks.h"
#include "campaign/rules/experience.h"
#include "campaign/rules/military.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/ranking.h"
#include "campaign/rules/war.h"
#include "core/records/data_helper.h"
#include "core/store/supplies.h"

namespace quorvel {
namespace {

using Officers = std::vector<DataHero*>;

constexpr int kFoodPerGold = 7;
constexpr int kGoldToKeep = 10000;
constexpr int kMostVolunteers = 200;

bool SwapWithRear(const DataGroup& group, const Officers& safe, const Officers& endangered) {
  DataHero& strong = *Highest(safe, AICalaWP);
  // The endangered are listed by their cities' risk, so the first weaker one comes from the most
  // endangered city that has one.
  const auto weak =
      std::ranges::find_if(endangered, [&](const DataHero* hero) { return AICalaWP(hero) < AICalaWP(&strong); });
  if (weak == endangered.end()) return false;
  // Both cities are noted before the moves, so that each officer goes where the other was.
  DataCity& rear = *strong.city;
  DataCity& front = *(*weak)->city;
  HeroMove(strong, front);
  HeroMove(**weak, rear);
  AIAnalyze(group);
  AISelectNewTaishou(rear);
  AISelectNewTaishou(front);
  return true;
}

bool Reinforce(DataGroup& group, DataCity& front, DataCity& rear) {
  if (front.m_riskrate <= 1 || rear.m_riskrate >= 1) return false;
  // The city he leaves must still match what threatens it.
  const int spare = rear.GetShibing(false) - rear.m_risk;
  const Officers candidates =
      rear.GetHeroByFilter([spare](const DataHero& hero) { return !hero.acted && hero.soldier < spare; });
  // Asking for two candidates keeps at least one officer behind. A rear with 9000 soldiers and a
  // risk of 5000 can spare 3900 but not 4000.
  if (candidates.size() < 2) return false;
  DataHero& sent = *candidates.front();
  HeroMove(sent, front);
  AILog(Format("{0} move to {1}", sent.DebugName(), front.DebugName()));
  AIAnalyze(group);
  sent.acted = true;
  --group.m_cmdnum;
  AISelectNewTaishou(front);
  AISelectNewTaishou(rear);
  return true;
}

// True when the stores are all that the faction sees to this time.
bool SeeToStores(DataGroup& group) {
  const int soldiers = group.story->MetaGroups.Find(group.id)->m_shibing;
  const auto need = [&](int days) { return CalcBinliangNeedNormal(*group.story, &group, soldiers, days); };
  // If 90 days need 17000 and 10000 are in store, the missing 7000 cost 1000 gold.
  if (const int cost = (need(90) - group.food) / kFoodPerGold; group.food < need(90) && cost <= group.gold) {
    group.SetLiang(need(90));
    group.SetJin(group.gold - cost);
    return true;
  }
  if (group.food >= need(90) && group.gold > group.food && group.gold > kGoldToKeep) {
    // Wealth is counted in food, and a third of it stays gold: 20000 gold and 10000 food make
    // 150000, split into 7142 gold and 100006 food. The gold must be set first, as the food is
    // what remains.
    const int wealth = kFoodPerGold * group.gold + group.food;
    group.SetJin(wealth / (3 * kFoodPerGold));
    group.SetLiang(wealth - kFoodPerGold * group.gold);
    return true;
  }
  // Less than 180 days of food also ends the task, so no soldiers are raised on thin stores.
  return group.food < need(180);
}

bool UnderStrength(const DataHero& hero) { return hero.soldier < CalcMaxShibing(hero); }

template <class Aptitude>
DataHero& BestRecruiter(const DataCity& city, DataHero* choice, Aptitude aptitude) {
  // The choice passed in stays unless an officer who has not yet acted is strictly better.
  for (DataHero* hero : city.m_herolist) {
    if (!hero->acted && aptitude(*hero) > aptitude(*choice)) choice = hero;
  }
  return *choice;
}

void Levy(DataHero& hero) {
  const int raised = Huibing(hero);
  AddExp(hero, 100);
  AddYongming(hero, 25);
  --hero.group->m_cmdnum;
  AILog(Format("{0} huibing {1}", hero.DebugName(), raised));
}

void Recruit(DataHero& hero) {
  const int raised = Mubing(hero);
  AddExp(hero, 100);
  --hero.group->m_cmdnum;
  hero.group->SetJin(hero.group->gold - kMubingPrice);
  AILog(Format("{0} mubing {1}", hero.DebugName(), raised));
}

// True when it tried, even if the lord then shrank from a levy.
bool RaiseSoldiers(const DataGroup& group, const DataCity& city) {
  const DataHero& lord = *group.Master();
  // With yexin 6 the risk rate must exceed 1 - 0.2 = 0.8 and the draw must fall below 6; a higher
  // yexin acts on less danger and more often.
  if (city.m_riskrate <= 1 - lord.yexin * 0.5f / 15 || GameRandom().Range(0, 15) >= lord.yexin) return false;
  const Officers under = city.GetHeroByFilter(UnderStrength);
  if (under.empty()) return false;
  if (group.gold > kMubingPrice) {
    Recruit(BestRecruiter(city, under.front(), [](const DataHero& hero) { return hero.Mei() + hero.yongming; }));
  } else if (DataHelper::isSucc(lord.kind == 0 ? 0.5f : 0)) {
    // Without the gold, only a lord of kind 0 levies, and on even odds.
    Levy(BestRecruiter(city, under.front(), [](const DataHero& hero) { return hero.WU(); }));
  }
  return true;
}

void HandOutReserve(DataCity& city) {
  if (city.yubei < 1) return;
  for (DataHero* hero : HighestFirst(city.GetHeroByFilter(UnderStrength), AICalaWP)) {
    // A reserve of 500 with room for 300 and then 400 gives 300 and 200; officers after that get
    // 0.
    const int given = std::min(CalcMaxShibing(*hero) - hero->soldier, city.yubei);
    hero->SetShibing(hero->soldier + given);
    city.SetYubeishibing(city.yubei - given);
  }
}

// They join the strongest of the officers who have room; false when nobody has.
bool Volunteers(const Officers& officers, int factor) {
  DataHero* hero = Highest(FilterRecords(officers, HeroFilter(UnderStrength)), AICalaWP);
  if (!hero) return false;
  hero->SetShibing(std::min(hero->soldier + GameRandom().Range(0, kMostVolunteers) * factor, CalcMaxShibing(*hero)));
  return true;
}

bool BordersHuman(const DataCity& city) {
  return std::ranges::any_of(city.m_citylink, [&](const DataCity* other) {
    return other->m_group && other->m_group != city.m_group && other->m_group->isplayer;
  });
}

}  // namespace

bool AIJunshiBushu(DataGroup& group) {
  AILog("junshibushu:");
  const CityList cities = HighestFirst(group.GetCities(), &DataCity::m_riskrate);
  if (cities.size() < 2) return false;
  Officers safe, endangered;
  for (const DataCity* city : cities) {
    Officers& list = city->m_risk == 0 ? safe : endangered;
    list.insert(list.end(), city->m_herolist.begin(), city->m_herolist.end());
  }
  return safe.empty() ? Reinforce(group, *cities.front(), *cities.back()) : SwapWithRear(group, safe, endangered);
}

bool AIJunshiFazhan(DataGroup& group) {
  AILog("junshifazhan:");
  if (SeeToStores(group)) return true;
  const CityList cities = HighestFirst(group.GetCities(), &DataCity::m_riskrate);
  const bool recruited = !cities.empty() && RaiseSoldiers(group, *cities.front());
  for (DataCity* city : cities) HandOutReserve(*city);
  Volunteers(group.GetDataHeros(), 1);
  for (const DataCity* city : group.GetCities()) {
    // The first city that borders a human and has room ends the loop. After 25 months the factor
    // is 25 / 12 + 1 = 3, which triples the draw.
    if (BordersHuman(*city) && Volunteers(city->m_herolist, group.story->MonthGone() / 12 + 1)) break;
  }
  if (recruited) --group.m_cmdnum;
  AIJunshiDevlep(group);
  return recruited;
}

void AIJunshiDevlep(DataGroup& group) {
  for (DataHero* hero : group.GetDataHeros()) {
    if (hero->soldier < 1) continue;
    const int points = CalcXunlian(*hero, *hero);
    // With 9 points shiqi rises by 4 and xunlian by 9, or less near their limits. The 0 keeps a
    // value already above its limit from being lowered.
    hero->shiqi += std::max(0, std::min(points / 2, DataHero::ShiqiMax - hero->shiqi));
    hero->xunlian += std::max(0, std::min(points, DataHero::XunlianMax - hero->xunlian));
    AddExp(*hero, 50);
  }
}

bool AIQianzhiDiren(DataGroup&) {
  AILog("qianzhi diren");
  return false;
}

}  // namespace quorvel
