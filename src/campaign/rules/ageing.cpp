/*
 * Applies the passing of time to officers: coming of age, seasonal wear and wandering, and the end
 * of the natural lifespan. The functions do not call one another; the caller tests isOfAge or
 * isLifespanReached and then acts through ComeOfAge or RollDeathOfAge.
 */
#include "campaign/rules/ageing.h"

#include "campaign/rules/economy.h"
#include "campaign/rules/officer_changes.h"
#include "core/records/data_helper.h"

namespace quorvel {
namespace {

constexpr int kFirstSkills = 2;
constexpr int kLastHistoricalId = 999;
constexpr int kSettledMonths = 6;

// Null for the officer's own id, for an unknown one and for somebody who is not in service, so
// callers need only one test.
DataHero* ServingOther(const DataHero& hero, int id) {
  DataHero* other = id == hero.id ? nullptr : hero.story->GetHero(id);
  return other && other->isWork() ? other : nullptr;
}

void Wander(DataHero& hero) {
  if (!DataHelper::isSucc(0.6f) || !hero.city || hero.city->m_citylink.empty()) return;
  HeroMove(hero, *DataHelper::randomOneInList(hero.city->m_citylink));
}

}  // namespace

bool isOfAge(const DataHero& hero) { return hero.state == HEROSTATE::DAIMING && hero.ayear <= hero.story->Year(); }

DataHero* ComeOfAge(DataHero& hero) {
  hero.skill_valid = kFirstSkills;
  hero.SetExp(GetExpByLevel(kFirstSkills, hero.grow));
  // Fighting skill sets the base: a WU of 70 gives 700, and the draw adds less than 100.
  hero.SetYongming(GameRandom().Range(0, 100) + 10 * hero.WU());
  if (DataHero* patron = ServingOther(hero, hero.followid)) return patron;
  // The parent counts only when no patron is serving, the family setting is on and the parent's id
  // is at most 999.
  const bool follows_parent = hero.story->Config().family_rel && hero.parentid <= kLastHistoricalId;
  return follows_parent ? ServingOther(hero, hero.parentid) : nullptr;
}

void UpdateHeroMiscSeason(DataStory& story) {
  for (DataHero* hero : story.heros) {
    if (!hero->isLive() || !hero->group || !hero->group->isplayer) continue;
    Spend(hero->shiqi, GameRandom().Range(0, 4));
    Spend(hero->xunlian, GameRandom().Range(0, 4));
  }
  if (story.MonthGone() <= kSettledMonths) return;
  for (DataHero* hero : story.heros) {
    // The strict comparison keeps an officer at home during the very year in which he comes of
    // age.
    if (hero->state == HEROSTATE::ZAIYE && hero->ayear < story.Year()) Wander(*hero);
  }
}

bool isLifespanReached(const DataHero& hero) {
  if (!hero.isLive()) return false;
  // A `life` of 6 gives 70 years, and each item he carries can add to that.
  int years = hero.life * 5 + 40;
  for (int id : hero.items) years += hero.story->GetItem(id)->getAttrValueInt(ITEM_ATTR_PREFIX::ADD_LIFE);
  return hero.story->GetHeroAge(hero) >= years;
}

// Close to an even chance.
bool RollDeathOfAge() { return GameRandom().Range(1, 100) < 50; }

}  // namespace quorvel
