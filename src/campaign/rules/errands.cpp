/*
 * Settles searches, inspections, drills and departures by weighing an officer's abilities against
 * random draws. The two inspection draws change nothing by themselves; the other functions write
 * their outcome straight to the city, the faction or the officers. The officer passed in must
 * already have the city and faction that the function uses.
 */
#include "campaign/rules/errands.h"

#include "campaign/rules/military.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kFewestThieves = 200, kMostThieves = 3000;
constexpr int kRighteousnessRoll = 12;

// Puts the bounds in order first, because callers pass two figures of which either may be the
// larger.
int DrawBetween(int a, int b) { return GameRandom().Range(std::min(a, b), std::max(a, b)); }

}  // namespace

SearchFind SearchForGoods(DataHero& searcher) {
  if (GameRandom().Range(0, 101) >= searcher.Zhi()) return {};
  const DataCity& city = *searcher.city;
  // A story's script may have given the city any values.
  const int trade = std::clamp(city.shangye, 0, DataGroup::MAX_JIN);
  const int farming = std::clamp(city.nongye, 0, DataGroup::MAX_LIANG);
  // Trade 300 and farming 100 make gold turn up three times in four. The divisor of at least 1
  // covers a city with neither, where the share is 0 and the find is food.
  const float share_of_trade = static_cast<float>(trade) / std::max(trade + farming, 1);
  const bool gold = GameRandom().Value() < share_of_trade;
  const int amount = DrawBetween(searcher.Zhi(), gold ? trade : farming);
  (gold ? searcher.group->gold : searcher.group->food) += amount;
  return {gold ? SearchFind::Kind::Gold : SearchFind::Kind::Food, amount};
}

InspectionEvent DrawInspectionEvent(const DataGroup& group) {
  // These two need no stores, so the pick below never faces an empty list.
  std::vector events{InspectionEvent::Thief, InspectionEvent::Wife};
  if (group.food > kAlmsFood) events.push_back(InspectionEvent::BegFood);
  if (group.gold > kAlmsGold) events.push_back(InspectionEvent::BegGold);
  return GameRandom().Pick(events);
}

int DrawConvincedThieves(const DataHero& inspector) {
  const int people = inspector.city->renkou;
  const int band = DrawBetween(people / 300, people / 200);
  // With 60,000 people the band is drawn between 200 and 300. A band of 250 facing WU 80 and Zhi
  // 60 yields between 150 and 200, which the clamp then lifts to at least 200.
  const int convinced = DrawBetween(band * inspector.WU() / 100, band * inspector.Zhi() / 100);
  return std::clamp(convinced, kFewestThieves, kMostThieves);
}

void ChangeGoodwill(DataHero& hero, int change) {
  hero.city->SetMinzhong(hero.city->minzhong + change);
  hero.group->SetShengwangBase(hero.group->shengwangbase + change);
}

void Xunlian(const DataHero& trainer) {
  for (DataHero* hero : trainer.city->m_herolist) {
    if (hero->soldier <= 0) continue;
    const int points = CalcXunlian(trainer, *hero);
    if (points >= -1) hero->shiqi = std::min(hero->shiqi + points / 2, DataHero::ShiqiMax);
    // Morale gets half the points, rounded toward zero: 5 points give 2 shiqi and 5 xunlian, 1
    // point gives xunlian alone.
    if (points >= 0) hero->xunlian = std::min(hero->xunlian + points, DataHero::XunlianMax);
  }
}

DataGroup* Liufang(DataHero& hero) {
  const auto distance = [&](const DataGroup& group) { return CalcLikeCycle(hero.like, group.Master()->like); };
  // Strictly closer than his present lord, which also rules out his own faction. Factions without
  // a lord are skipped before their distance is taken.
  const std::vector<DataGroup*> closer = hero.story->GetGroupByFilter(
      [&](const DataGroup& group) { return group.Master() && distance(group) < distance(*hero.group); });
  if (!closer.empty()) {
    DataGroup* refuge = GameRandom().Pick(closer);
    // The lower his yiqi, the likelier he defects; at 12 or more he never does.
    if (GameRandom().Range(0, kRighteousnessRoll) > hero.yiqi) {
      HeroJoin(hero, *refuge->Master()->city);
      return refuge;
    }
  }
  HeroGoHome(hero);
  return nullptr;
}

}  // namespace quorvel
