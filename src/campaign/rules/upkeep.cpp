/*
 * Carries out the monthly changes of cities, factions and soldiers: riots, migration, breakaways,
 * research, food and pay. Public support drives the city part, where low support brings riots and
 * emigration and high support brings growth. The functions don't call one another in sequence; the
 * caller sets their order and passes on what they return, such as the candidates that
 * WantsIndependence judges. Many outcomes draw from the shared random generator, so adding,
 * dropping or moving a roll changes the results that follow.
 */
#include "campaign/rules/upkeep.h"

#include "campaign/rules/development.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/levels.h"
#include "campaign/rules/personnel.h"
#include "campaign/rules/ranking.h"
#include "core/store/supplies.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

// Public support.
constexpr int kRiotsBelow = 35;
constexpr int kEmigratesBelow = 40;
constexpr int kComputerContentAt = 75;
constexpr int kAttractsAbove = 80;
constexpr int kGrowsAbove = 90;

constexpr int kSmallestTownToLeave = 5001;

int RollPercent() { return GameRandom().Range(0, 100); }

void LoseShare(int& value, float share = 0.1f) { Spend(value, ToInt(value * share)); }

void FallIntoDisrepair(DataCity& city) {
  for (const DevelopmentField& field : kDevelopmentFields) {
    // Decay ends at about 30% of the cap: with a cap of 1000, a value of 300 loses nothing more.
    if (city.*field.value > ToInt(field.cap(city) * 0.3f)) Spend(city.*field.value, GameRandom().Range(0, 3));
  }
}

void Emigrate(DataCity& city, CityDrift& drift) {
  // The roll must exceed the support, so the less there is, the likelier people are to leave.
  if (city.renkou < kSmallestTownToLeave || RollPercent() <= city.minzhong) return;
  DataCity* refuge = Highest(city.m_citylink, &DataCity::minzhong);
  // Highest gives null for a city without neighbours. Nothing has been changed up to here, so the
  // drift still reports no emigrants.
  if (!refuge || refuge->minzhong <= kAttractsAbove) return;
  drift.refuge = refuge;
  // Fixed before the population changes, so that both cities and the report use the same number:
  // 200 out of 20000.
  drift.emigrants = ToInt(city.renkou * 0.01f);
  city.renkou -= drift.emigrants;
  refuge->renkou += drift.emigrants;
}

bool GrowPopulation(DataCity& city) {
  if (RollPercent() >= city.minzhong || city.isRenkouMax()) return false;
  city.renkou += ToInt(city.renkou * 0.02f);
  return true;
}

void RecoverSupport(DataCity& city) {
  // Below 35 a failed first roll is followed by the second, which makes the chance about 60%; from
  // 35 to 74 it is about 20%.
  const bool recovers =
      (city.minzhong < kRiotsBelow && RollPercent() < 50) || (city.minzhong < kComputerContentAt && RollPercent() < 20);
  if (recovers) city.SetMinzhong(city.minzhong + GameRandom().Range(1, 10));
}

bool CanAfford(const DataGroup& group, TECH_ITEM item) {
  if (group.gold < TechData::GetPriceNeed(item)) return false;
  // Technologies of type GOLD need no fame; for the others it must be above the requirement.
  return TechData::GetNeedType(item) == TechData::NeedType::GOLD ||
         group.Shengwang() > TechData::GetShengwangNeed(item);
}

void GoHungry(DataHero& hero, const DataHero& lord) {
  const DataStory& story = *hero.story;
  // The dislike of his lord sets the most he can lose, and difficulty limits it: a distance of 45
  // allows 4, but no more than 2 where the entry is 2. Below 10 no loyalty is lost, though morale
  // and training still fall.
  const int most_lost = std::min(CalcLikeCycle(hero.like, lord.like) / 10, PerDifficulty{2, 3, 4, 2}.In(story));
  const int lost = GameRandom().Range(0, most_lost);
  if (hero.zhong < DataHero::kZhongLimit) hero.zhong = std::clamp(hero.zhong - lost, 0, DataHero::ZhongMax);
  hero.SetShiqi(hero.shiqi - PerDifficulty{2, 3, 5, 2}.In(story));
  hero.SetXunlian(hero.xunlian - 1);
}

}  // namespace

bool RollRiot(const DataCity& city) {
  if (!city.m_group || city.minzhong >= kRiotsBelow) return false;
  // The roll comes before the test for a human faction, so it is drawn for computer cities too.
  // Swapping the two would change how many random numbers are used.
  return RollPercent() < DataCity::MaxMinzhong - city.minzhong && city.m_group->isplayer;
}

void SufferRiot(DataCity& city) {
  for (int* value : {&city.minzhong, &city.zhishui, &city.chengfang, &city.nongye, &city.yubei}) LoseShare(*value);
  LoseShare(city.shangye, 0.08f);
  for (DataHero* hero : city.m_herolist) {
    for (int* value : {&hero->soldier, &hero->shiqi, &hero->xunlian}) LoseShare(*value);
    ZhongDecCommon(*hero);
  }
}

CityDrift DriftCity(DataCity& city) {
  CityDrift drift;
  if (!city.m_group) FallIntoDisrepair(city);
  if (city.minzhong < kEmigratesBelow) Emigrate(city, drift);
  if (city.minzhong > kGrowsAbove) drift.grew = GrowPopulation(city);
  // Recovery comes last, so this month's migration goes by the support from before it.
  if (city.m_group && !city.m_group->isplayer) RecoverSupport(city);
  return drift;
}

CityList BreakAwayCandidates(const DataStory& story) {
  CityList left = story.GetCitys([](const DataCity& city) {
    // These tests make the pointers that WantsIndependence follows valid. Cities governed by the
    // lord himself never break away.
    return city.m_group && city.m_group->Master() && city.Taishou() && !city.Taishou()->isMaster();
  });
  // Drawing one city at a time and erasing it from the rest gives a random order without repeats.
  CityList shuffled;
  while (!left.empty()) std::erase(left, shuffled.emplace_back(GameRandom().Pick(left)));
  return shuffled;
}

// Needs a city with a faction, a lord, a governor and at least one officer, as BreakAwayCandidates
// selects them.
bool WantsIndependence(const DataCity& city) {
  constexpr float kRebelliousRate = 2.5f;
  constexpr int kSoldiersPerRebel = 5000;
  const DataHero& governor = *city.Taishou();
  // Three shares are added up: a distance of 60, loyalty of 20 and a yiqi of 0 give 0.8 + 0.8 +
  // 1.0 = 2.6, enough to rebel.
  const float rate = CalcLikeCycle(governor.like, city.m_group->Master()->like) / 75.0f +
                     (100 - governor.zhong) / 100.0f + (15 - governor.yiqi) / 15.0f;
  LogInfo(Format("{0}indep rate:{1}", city.DebugName(), rate));
  return rate >= kRebelliousRate &&
         city.GetShibing(true) / static_cast<int>(city.m_herolist.size()) > kSoldiersPerRebel;
}

std::optional<TECH_ITEM> AdvanceResearch(DataGroup& group) {
  TechData& tech = group.techdata;
  const TECH_ITEM item = tech.m_cur_research_item;
  // The month is counted only while something is being researched. With a need of 3, the third
  // call completes it.
  if (item == TECH_ITEM::NONE || ++tech.m_used_month < TechData::GetMonthNeed(item)) return std::nullopt;
  LogInfo(group.DebugName() + " finished research:" + TechData::GetItemName(item));
  tech.m_item_valid.push_back(item);
  tech.m_cur_research_item = TECH_ITEM::NONE;
  tech.m_used_month = 0;
  return item;
}

// Starts or buys at most one technology per call, the first in list order that it can afford.
// Those of type GOLD take up the research slot, the others are owned at once.
void AIChooseResearch(DataGroup& group) {
  if (group.techdata.m_cur_research_item != TECH_ITEM::NONE) return;
  for (const TECH_ITEM item : TechData::ItemList()) {
    if (group.HasTech(item) || !CanAfford(group, item)) continue;
    LogInfo(group.DebugName() + " start to research:" + TechData::GetItemName(item));
    group.gold -= TechData::GetPriceNeed(item);
    if (TechData::GetNeedType(item) == TechData::NeedType::GOLD) {
      group.techdata.m_cur_research_item = item;
    } else {
      group.techdata.m_item_valid.push_back(item);
    }
    return;
  }
}

int FeedSoldiers(const DataCity& city) {
  const int need = CalcBinliangNeedNormal(*city.story, city.m_group, city.GetShibing(true), 30);
  // The max keeps a negative need from adding food. The need is returned as calculated, whether or
  // not the store covered it.
  city.m_group->SetLiang(city.m_group->food - std::max(need, 0));
  return need;
}

void UpdateGroupMonth(DataStory& story) {
  for (DataGroup* group : story.groups) {
    group->m_hasmarket = false;
    // Hunger sets in only at exactly 0 food. A faction without a lord is skipped because GoHungry
    // measures the dislike of him.
    if (group->food != 0 || !group->Master()) continue;
    for (DataHero* hero : group->GetDataHeros()) {
      if (!hero->isMaster()) GoHungry(*hero, *group->Master());
    }
  }
}

void UpdatePay(DataStory& story) {
  for (const DataCity* city : story.cities) {
    // Pay is charged city by city, so each charge starts from the gold the previous one left.
    if (city->m_group) city->m_group->SetJin(city->m_group->gold - CalcGoldOut(*city));
  }
}

}  // namespace quorvel
