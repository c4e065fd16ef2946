/*
 * Keeps a post's holder and the officer's office id in agreement. Appointments and dismissals go
 * through SetGuanzhi, and the automatic ways of filling posts only decide who is passed to it. An
 * office can raise the troop cap, so after a change the soldiers of both the old and the new
 * holder are cut to what they may now lead.
 */
#include "campaign/rules/offices.h"

#include <utility>

#include "campaign/rules/military.h"
#include "campaign/rules/ranking.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr int kMonthsOfPay = 6;

void ReleaseExcessSoldiers(DataHero& hero) {
  const int cap = CalcMaxShibing(hero);
  if (hero.soldier <= cap) return;
  // With a cap of 8000, an officer with 10000 sends 2000 to the reserve; without a city they are
  // simply dropped.
  if (hero.city) hero.city->SetYubeishibing(hero.city->yubei + hero.soldier - cap);
  hero.soldier = cap;
}

DataGuanzhi* PostOf(DataGroup& group, const DataHero& hero) {
  if (hero.guanzhiid == GuanzhiInfo::ID_INVALID) return nullptr;
  const auto post = std::ranges::find(group.m_guanzhilist, &hero, &DataGuanzhi::hero);
  if (post != group.m_guanzhilist.end()) return &*post;
  LogWarning(Format("cant find guanzhi id:{0} of {1}", hero.guanzhiid, hero.DebugName()));
  return nullptr;
}

void FillVacantPosts(DataGroup& group, bool decideJin) {
  // A local estimate: no gold is spent here. With 1000 gold and posts that pay 100, the first
  // takes 600 and the second would leave -200, so the filling ends there, even if cheaper posts
  // remain.
  int budget = group.gold;
  for (DataHero* hero : HighestFirst(group.GetDataHeros(), &DataHero::yongming)) {
    if (hero->isMaster() || hero->guanzhiid != GuanzhiInfo::ID_INVALID) continue;
    // Takes the first vacant post that his merit reaches, so the order of the list decides which
    // one he gets.
    const auto post = std::ranges::find_if(group.m_guanzhilist, [hero](const DataGuanzhi& each) {
      return !each.hero && hero->yongming >= each.guanzhiinfo->ym;
    });
    if (post == group.m_guanzhilist.end()) continue;
    if (decideJin) budget -= post->guanzhiinfo->pay * kMonthsOfPay;
    if (decideJin && budget < 0) return;
    SetGuanzhi(group, *post, hero);
  }
}

}  // namespace

void SetGuanzhi(DataGroup& group, DataGuanzhi& post, DataHero* hero) {
  if (post.hero == hero) return;
  LogInfo(Format("set guanzhi:{0}->{1}", post.ToString(), hero ? hero->DebugName() : ""));
  if (DataHero* holder = std::exchange(post.hero, nullptr)) {
    // The id must be cleared first, since the cap in ReleaseExcessSoldiers is worked out from it.
    holder->guanzhiid = GuanzhiInfo::ID_INVALID;
    ReleaseExcessSoldiers(*holder);
  }
  if (!hero) return;
  // His former post is cleared directly. A nested SetGuanzhi would cut his soldiers to the cap
  // without office before the new one counts.
  if (DataGuanzhi* former = PostOf(group, *hero)) former->hero = nullptr;
  hero->guanzhiid = post.guanzhiinfo->id;
  post.hero = hero;
  ReleaseExcessSoldiers(*hero);
}

void VacateGuanzhi(DataGroup& group, DataHero& hero) {
  if (DataGuanzhi* post = PostOf(group, hero)) SetGuanzhi(group, *post, nullptr);
  // Also clears an id for which PostOf found no post.
  hero.guanzhiid = GuanzhiInfo::ID_INVALID;
}

void InsertGuanzhi(DataGroup& group, bool decideJin) {
  LogInfo("guanzhi insert:");
  FillVacantPosts(group, decideJin);
}

void AutoGuanzhi(DataGroup& group, bool decideJin) {
  LogInfo("guanzhi auto:");
  for (DataGuanzhi& post : group.m_guanzhilist) SetGuanzhi(group, post, nullptr);
  for (DataHero* hero : group.GetDataHeros()) hero->guanzhiid = GuanzhiInfo::ID_INVALID;
  FillVacantPosts(group, decideJin);
}

}  // namespace quorvel
