/*
 * Carries out two of a computer faction's tasks directly on the records. AIChengshiFazhan either
 * sends an officer plundering or pays to develop the most endangered cities. AIRencaiFazhan picks
 * the best pair of recruiter and target, tries it, rewards an officer, searches and fills the
 * offices. Each takes one command from m_cmdnum if it acted and none otherwise.
 */
#include "campaign/ai/civil_tasks.h"

#include "campaign/ai/tasks.h"
#include "campaign/rules/development.h"
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/experience.h"
#include "campaign/rules/levels.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/offices.h"
#include "campaign/rules/personnel.h"
#include "campaign/rules/ranking.h"
#include "core/records/data_helper.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr int kMostCitiesAtOnce = 3;
constexpr int kWorstRefusalTried = 70;
constexpr int kTemptableBelow = 80;
constexpr int kRewardedBelow = 95;
constexpr int kRewardWorth = 100;
constexpr int kRewardPrice = 50;

void SufferPoverty(DataGroup& group) {
  // A bound of 0 leaves shengwangbase as it is. The loss then falls on either food or gold, not on
  // both.
  if (const int bound = PerDifficulty{3, 4, 5, 0}.In(*group.story); bound > 0) {
    group.SetShengwangBase(group.shengwangbase + GameRandom().Range(1, bound));
  }
  if (GameRandom().Range(0, 2) == 1) {
    Spend(group.food, 2000);
  } else {
    Spend(group.gold, 200);
  }
}

struct Approach {
  DataHero* recruiter = nullptr;
  DataHero* target = nullptr;
};

Approach BestApproach(const DataGroup& group) {
  Approach best;
  if (group.gold < kDengyongPrice) return best;
  const std::vector<DataHero*> targets = group.story->GetHeroByFilter([&](const DataHero& hero) {
    if (hero.state == HEROSTATE::ZAIYE) return hero.city && hero.city->m_group == &group;
    return hero.isWork() && hero.group != &group && !hero.isMaster() && hero.zhong < kTemptableBelow;
  });
  // A rate of exactly 70 still passes. Lower is better, and on a tie the later pair wins: 70, 40,
  // 40 ends with the third.
  int lowest = kWorstRefusalTried;
  for (DataHero* recruiter : GetFreeHeros(group)) {
    for (DataHero* target : targets) {
      const int rate = PreCalcDengyong(*recruiter, *target, kDengyongPrice);
      if (rate > lowest) continue;
      lowest = rate;
      best = {recruiter, target};
    }
  }
  return best;
}

Headhunt Recruit(DataGroup& group, DataHero& recruiter, DataHero& target) {
  // The city is noted now, before joining takes the target to the recruiter's.
  Headhunt hunt{.acted = true, .from = target.city};
  const bool agrees = CalcDengyong(recruiter, target, kDengyongPrice, 0);
  if (target.group && !target.group->isplayer) AddHate(group, *target.group, 1);
  if (agrees) {
    hunt.won = &target;
    // Read before he changes sides below, after which target.group would name the new faction.
    hunt.from_human = target.group && target.group->isplayer;
    (target.isWork() ? HeroJoin : HeroGoWork)(target, *recruiter.city);
    group.SetJin(group.gold - kDengyongPrice);
  }
  AddExp(recruiter, agrees ? 100 : 50);
  AILog(Format("{0} dengyong {1}, rs={2}", recruiter.DebugName(), target.DebugName(), agrees));
  return hunt;
}

bool RewardLeastLoyal(DataGroup& group) {
  DataHero* hero = Lowest(group.story->GetHerosByGroup(group.id), &DataHero::zhong);
  if (!hero || hero->zhong >= kRewardedBelow || group.gold <= kRewardWorth) return false;
  AILog(Format("{0}baojiang{1}", group.Master()->DebugName(), hero->DebugName()));
  // The growth is reckoned for a gift of 100, while 50 is paid.
  hero->zhong += std::clamp(CalcZhongGrow(*hero, kRewardWorth), 0, DataHero::ZhongMax - hero->zhong);
  group.SetJin(group.gold - kRewardPrice);
  return true;
}

void Search(DataHero& searcher) {
  DataHero* hermit = CalcSousuoHero(searcher);
  if (!hermit) return;
  const bool agrees = CalcDengyong(searcher, *hermit, 0, 0);
  if (agrees) {
    HeroGoWork(*hermit, *searcher.city);
    hermit->acted = true;
  } else {
    HeroGoXiaye(*hermit);
  }
  AddExp(searcher, agrees ? 150 : 100);
}

}  // namespace

bool AIChengshiFazhan(DataGroup& group) {
  CityList cities = HighestFirst(group.GetCities(), &DataCity::m_riskrate);
  if (cities.empty()) return false;
  // The chance to plunder is 0.5 for kind 0, about 0.33 for kind 1 and 0 for kind 3.
  if (DataHelper::isSucc((3 - group.Master()->kind) / 3.0f * 0.5f)) {
    Lueduo(*Highest(cities.front()->m_herolist, &DataHero::WU));
    --group.m_cmdnum;
    return true;
  }
  // The list is sorted by risk, so cutting it keeps the most endangered: of five cities, gold for
  // two develops two, and gold for ten develops three.
  cities.resize(std::min<size_t>(cities.size(), std::clamp(group.gold / kDevelopmentPrice, 0, kMostCitiesAtOnce)));
  // Empty now means that the gold does not pay for even one city.
  if (cities.empty()) {
    SufferPoverty(group);
    return false;
  }
  Kaifa_ai(cities);
  std::string names;
  for (const DataCity* city : cities) names += city->name + ",";
  AILog("kaifa :" + names);
  --group.m_cmdnum;
  Spend(group.gold, kDevelopmentPrice * static_cast<int>(cities.size()));
  return true;
}

void Kaifa_ai(const CityList& cities) {
  for (DataCity* city : cities) {
    AssignCityDev(*city, CalcBestCityDev(*city));
    for (const DevelopmentField& field : kDevelopmentFields) {
      DataHero* hero = city->m_citydev.*field.post;
      if (!hero) continue;
      // Growth of 40 at a factor of 1.5 gives 60, but room for 25 lets in 25. The officer gains
      // experience even when nothing fits.
      city->*field.value += std::clamp(ToInt(DiffCoe(*city->story) * field.growth(*hero)), 0, field.Room(*city));
      AddExp(*hero, 50);
    }
  }
}

Headhunt AIRencaiFazhan(DataGroup& group) {
  // Both are set or both are null, so testing the recruiter is enough.
  const auto [recruiter, target] = BestApproach(group);
  Headhunt hunt = recruiter ? Recruit(group, *recruiter, *target) : Headhunt();
  if (RewardLeastLoyal(group)) hunt.acted = true;
  if (recruiter) Search(*recruiter);
  (group.story->Month() == 1 ? AutoGuanzhi : InsertGuanzhi)(group, false);
  // Recruiting and rewarding together cost one command, and a refused offer counts as acting.
  if (hunt.acted) --group.m_cmdnum;
  return hunt;
}

}  // namespace quorvel
