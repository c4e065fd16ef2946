/*
 * Works out a faction's commands, income, office pay and market months, and applies harvests and
 * plunder to its stores. Gold and food income share Yield, which has separate rules for human and
 * computer factions. UpdateCityState and the harvests call the same income functions, so a change
 * to a formula reaches both the panels and the stores.
 */
#include "campaign/rules/economy.h"

#include <numeric>

#include "campaign/rules/levels.h"
#include "core/store/supplies.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kMonths = 12;
// Far beyond ordinary play. A story's script may give a city any values, and sums of these must still fit.
constexpr int kRichestField = 500'000;
constexpr int kFullestStore = 20'000'000;

// A large realm yields less from each city.
float IncomeScale(const DataCity& city) {
  const auto cities = std::ranges::count(city.story->cities, city.m_groupid, &DataCity::m_groupid);
  // The count includes this city, and each city costs one percent: 10 cities leave 0.9, and from
  // 100 on the yield is 0 rather than negative.
  return std::max(0.0f, 1 + static_cast<float>(cities) * -0.5f / 50);
}

int Yield(const DataCity& city, int field, int human_factor, PerDifficulty<int> computer_factor) {
  if (!city.m_group) return 0;
  const float scaled = IncomeScale(city) * std::clamp(field, -kRichestField, kRichestField);
  // Computer factions are paid by difficulty and ignore public support.
  if (!city.m_group->isplayer) return ToInt(scaled * computer_factor.In(*city.story));
  // Support moves the yield between 0.5 at 0 and 1.2 at 100. A field of 1000 at scale 0.9 and
  // factor 3 gives 2700, and support 50 turns that into about 2295.
  return ToInt((city.minzhong / 100.0f * 0.7f + 0.5f) * ToInt(scaled * human_factor));
}

void Harvest(DataStory& story, int DataGroup::*store, int (*yield)(const DataCity&)) {
  for (const DataCity* city : story.cities) {
    if (!city->m_group || city->m_group->isdead) continue;
    int& stored = city->m_group->*store;
    // Clamped after every city, so the running total cannot build up past the ceiling, and a
    // negative yield cannot push the store below 0.
    stored = std::clamp(stored + yield(*city), 0, kFullestStore);
  }
}

}  // namespace

int CalcCmdNum(const DataGroup& group) {
  constexpr int kFewestCommands = 3;
  const DataStory& story = *group.story;
  const float fame = group.Shengwang() * 0.01f;
  const int earned = ToInt(fame * fame * 0.07f);
  // A computer faction's budget rises with the numeric value of the difficulty and has no upper
  // limit here.
  if (!group.isplayer) return static_cast<int>(story.Config().difficult) + earned + 4;
  // Fame 1000 earns 7 commands, which on normal makes 12, cut to 8.
  return std::clamp(earned + PerDifficulty{7, 5, 4, 4}.In(story), kFewestCommands, PerDifficulty{9, 8, 7, 7}.In(story));
}

// Writes the base back unchanged, for the sake of what the setter recomputes.
void RefreshShengwang(DataGroup& group) { group.SetShengwangBase(group.shengwangbase); }

void CalcAllShengwang(DataStory& story) {
  for (DataGroup* group : story.groups) RefreshShengwang(*group);
}

// The last 0 means that a computer faction earns nothing under a difficulty other than the three
// named ones; food works the same way.
int CalcGoldGrow(const DataCity& city) { return Yield(city, city.shangye, 3, {3, 4, 5, 0}); }

int CalcFoodGrow(const DataCity& city) { return Yield(city, city.nongye, 6, {5, 6, 7, 0}); }

int CalcGoldOut(const DataCity& city) {
  if (!city.m_group) return 0;
  const float discount = PerTechLevel<float>(*city.m_group, TECH_ITEM::LIANZHENG_LV1, {1, 0.9f, 0.8f, 0.7f});
  int total = 0;
  for (const DataHero* hero : city.m_herolist) {
    const GuanzhiInfo* office = hero->guanzhiid ? city.story->GetGuanzhiInfo(hero->guanzhiid) : nullptr;
    // The technology's discount helps human factions only; computer factions pay a flat tenth. An
    // office paying 100 costs a human faction 80 at the second level and a computer faction 10.
    if (office) total += city.m_group->isplayer ? ToInt(discount * office->pay) : office->pay / 10;
  }
  return total;
}

void UpdateCityState(DataCity& city) {
  city.m_gold_in = CalcGoldGrow(city);
  // Gold comes in quarterly but pay is monthly, so three months of pay are set against it.
  city.m_gold_out = 3 * CalcGoldOut(city);
  if (!city.m_group) return;
  city.m_food_in = CalcFoodGrow(city);
  city.m_food_out = CalcBinliangNeedNormal(*city.story, city.m_group, city.GetShibing(true), 180);
}

void GrowHuangjin(DataStory& story) { Harvest(story, &DataGroup::gold, CalcGoldGrow); }

void GrowBingliang(DataStory& story) { Harvest(story, &DataGroup::food, CalcFoodGrow); }

int GetTotalJin(const DataStory& story) {
  int total = 0;
  for (const DataGroup* group : story.groups) total += group->isdead ? 0 : group->gold;
  return total;
}

// A negative amount counts as 0, so spending can never add to a store.
void Spend(int& store, int amount) { store = std::max(0, store - std::max(0, amount)); }

// Repeats every three months: 3, 4, 5, then 3 again in April.
int CalcMiPerJin(const DataGroup& group) { return 3 + (group.story->Month() - 1) % 3; }

int GenNewMarketMask(const DataGroup& group) {
  std::vector<int> closed(kMonths);
  std::iota(closed.begin(), closed.end(), 0);
  int mask = 0;
  for (int left = PerTechLevel<int>(group, TECH_ITEM::SHICHANG_LV1, {2, 3, 4, 5}); left > 0; --left) {
    const int month = GameRandom().Pick(closed);
    // Drawn months leave the list, so the mask gets exactly as many bits as the technology allows.
    // Bit 0 stands for January: January and June give 0x21.
    std::erase(closed, month);
    mask |= 1 << month;
  }
  LogInfo(Format("market mask={0:X}", mask));
  return mask;
}

bool CanMarket(const DataGroup& group) {
  const int month = group.story->Month();
  // The range test must come before the shift, since month 0 would shift by a negative count.
  return month >= 1 && month <= kMonths && (group.m_marketmask >> (month - 1) & 1) && !group.m_hasmarket;
}

// Adding 1 lets an officer of kind 0 still bring something. WU 90, kind 4 and a draw of 3 give 90
// * 5 * 3 * 2 = 2700.
int CalcLueduoJin(const DataHero& source) { return source.WU() * (source.kind + 1) * GameRandom().Range(2, 4) * 2; }

int CalcLueduoLiang(const DataHero& source) {
  return (source.WU() - 80) * (source.kind + 1) * GameRandom().Range(5, 8);
}

void Lueduo(DataHero& hero) {
  DataGroup& group = *hero.group;
  // Called once for support and once for fame, so the two losses usually differ.
  const auto draw_loss = [&] { return group.isplayer ? GameRandom().Range(10, 20) : GameRandom().Range(1, 5); };
  const int support_loss = draw_loss();
  group.SetShengwangBase(group.shengwangbase - draw_loss());
  hero.city->SetMinzhong(hero.city->minzhong - support_loss);
  group.gold += CalcLueduoJin(hero);
  // The food found may be negative, hence the floor.
  group.food = std::max(0, group.food + CalcLueduoLiang(hero));
}

}  // namespace quorvel
