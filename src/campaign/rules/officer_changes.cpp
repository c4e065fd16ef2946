/*
 * Moves officers between cities, factions and states while keeping pointers, stored ids and the
 * cities' officer lists in step. HeroLeave is the shared way out: it clears the city and, on
 * request, the faction, so whatever is still needed from them must be read before it runs.
 * EnterService and BecomeUnaffiliated are the ways into service and out of it, and write the new
 * links afterwards. A city's faction follows its list of serving officers: the last to leave frees
 * it, and the first to arrive takes it for his own.
 */
#include "campaign/rules/officer_changes.h"

#include <utility>

#include "campaign/rules/development.h"
#include "campaign/rules/offices.h"
#include "campaign/rules/personnel.h"
#include "core/records/data_helper.h"
#include "core/storage/log.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr int kFirstImmortal = 493;
constexpr int kLastImmortal = 499;
constexpr int kMonthlyQili = 100;

// Writes the pointer and the stored id together so that neither can go stale. Member pointers let
// one body serve officers and cities, whose fields have different names.
template <class Member>
void SetGroup(Member& member, DataGroup* Member::*link, int Member::*id, DataGroup* group) {
  member.*link = group;
  member.*id = group ? group->id : DataGroup::ID_INVALID;
}

void SetGroup(DataHero& hero, DataGroup* group) { SetGroup(hero, &DataHero::group, &DataHero::groupid, group); }

void SetGroup(DataCity& city, DataGroup* group) { SetGroup(city, &DataCity::m_group, &DataCity::m_groupid, group); }

void SetCity(DataHero& hero, DataCity* city) {
  hero.city = city;
  hero.cityid = city ? city->id : DataCity::ID_INVALID;
}

// Expects the officer to be off m_herolist already, because an empty list is taken to mean that he
// was the last one.
void LeaveCityService(DataHero& hero, DataCity& city) {
  if (city.Taishou() == &hero) city.SetTaishou(nullptr);
  // The posts are edited in a copy and handed to AssignCityDev as a whole, after every post he
  // held has been cleared.
  CityDev posts = city.m_citydev;
  for (const DevelopmentField& field : kDevelopmentFields) {
    if (posts.*field.post == &hero) posts.*field.post = nullptr;
  }
  AssignCityDev(city, posts);
  if (!city.m_herolist.empty()) return;
  SetGroup(city, nullptr);
  city.SetTaishou(nullptr);
}

void LeaveGroup(DataHero& hero, DataGroup& group) {
  if (group.Master() == &hero) group.SetMaster(nullptr);
  if (group.Canmou() == &hero) group.SetCanmou(nullptr);
  VacateGuanzhi(group, hero);
  SetGroup(hero, nullptr);
}

// Appends without looking for a duplicate, so callers must first take him out of the lists he was
// on.
void EnterService(DataHero& hero, DataCity& city) {
  SetCity(hero, &city);
  SetGroup(hero, city.m_group);
  if (city.m_group) hero.zhong = CalcNewZhong(hero, *city.m_group);
  city.m_herolist.push_back(&hero);
}

// Copes with a null city, which leaves him without a place and on no list. The count before the
// append keeps him from being listed twice.
void BecomeUnaffiliated(DataHero& hero, DataCity* city) {
  hero.zhong = hero.soldier = hero.shiqi = hero.xunlian = 0;
  hero.dandang = HERO_DANDANG::TESHU;
  hero.state = HEROSTATE::ZAIYE;
  SetGroup(hero, nullptr);
  SetCity(hero, city);
  if (city && std::ranges::count(city->m_herolistWide, &hero) == 0) city->m_herolistWide.push_back(&hero);
}

void LoseMeritForLeaving(DataHero& hero) {
  constexpr int kRenowned = 5000;
  // Merit of 6000 falls to 5400, while 5000 or less is kept whole.
  if (hero.yongming > kRenowned) hero.SetYongming(hero.yongming - hero.yongming / 10);
}

// An immortal who holds nothing brings a random free item with him, if there is one left.
void LeaveHiding(DataHero& hero) {
  if (hero.city) std::erase(hero.city->m_herolistYinshi, &hero);
  if (!isXianren(hero) || !hero.items.empty()) return;
  if (const DataItem* item = GetFreeItem(*hero.story)) hero.AddItem(item->id);
}

// Gives the reason for the first test that fails, or null when he may join.
const char* ObstacleToJoining(const DataHero& hero, const DataCity& city) {
  if (!city.m_group || city.m_herolist.empty()) return "join empty city?";
  if (!hero.isWork()) return "is not work?";
  return hero.group == city.m_group ? "join self city?" : nullptr;
}

}  // namespace

void HeroLeave(DataHero& hero, bool changegroup) {
  Log::Run(Format("{0} leave, changegroup:{1}", hero.DebugName(), changegroup));
  if (!hero.city) return;
  DataCity& city = *hero.city;
  LogInfo("leave " + city.DebugName());
  LogInfo(Format("city.hero.len {0}", city.m_herolist.size()));
  // Only an officer who was on the serving list has a governorship or development posts to give
  // up.
  if (std::erase(city.m_herolist, &hero) > 0) LeaveCityService(hero, city);
  std::erase(city.m_herolistWide, &hero);
  std::erase(city.m_herolistYinshi, &hero);
  // The faction has to go before the city is cleared: giving up an office can lower his troop cap,
  // and the excess soldiers go into the reserve of the city he still points to.
  if (changegroup && hero.group) LeaveGroup(hero, *hero.group);
  SetCity(hero, nullptr);
}

void HeroMove(DataHero& hero, DataCity& city) {
  Log::Run(hero.DebugName() + " move to:" + city.DebugName());
  // A city without a faction passes this test; he takes it over below.
  if (hero.isWork() && city.m_group && city.m_group != hero.group) return LogError("cant move to other group city");
  if (hero.isWork() && hero.city == &city) return LogError("cant move to self city");
  // Passing false keeps his faction. If he was the last officer in the old city, it becomes free
  // here.
  HeroLeave(hero, false);
  SetCity(hero, &city);
  if (hero.state == HEROSTATE::YINSHI) city.m_herolistYinshi.push_back(&hero);
  if (hero.state == HEROSTATE::ZAIYE) city.m_herolistWide.push_back(&hero);
  if (!hero.isWork()) return;
  city.m_herolist.push_back(&hero);
  // Counted after he was appended, so 1 means that nobody else serves here. He then brings the
  // city under his faction and governs it; a lord takes the governorship in any case.
  const bool alone = city.m_herolist.size() == 1;
  if (alone) SetGroup(city, hero.group);
  if (alone || hero.isMaster()) city.SetTaishou(&hero);
}

void HeroJoin(DataHero& hero, DataCity& city) {
  Log::Run(hero.DebugName() + " join to:" + city.DebugName());
  if (const char* obstacle = ObstacleToJoining(hero, city)) return LogError(hero.DebugName() + obstacle);
  HeroLeave(hero, true);
  // A lord who joins another faction becomes an ordinary officer there, or he would still count as
  // a lord in his new service.
  if (hero.state == HEROSTATE::JUNZHU) hero.state = HEROSTATE::YIBAN;
  EnterService(hero, city);
  LoseMeritForLeaving(hero);
}

void HeroGoWork(DataHero& hero, DataCity& city) {
  Log::Run(hero.DebugName() + " gowork to" + city.DebugName());
  if (hero.isWork() || !city.m_group || city.m_herolist.empty()) LogError("");
  // Each state has its own list to be removed from; a waiting officer is on neither of the two.
  if (hero.state == HEROSTATE::YINSHI) {
    LeaveHiding(hero);
  } else if (hero.state == HEROSTATE::ZAIYE) {
    if (hero.city) std::erase(hero.city->m_herolistWide, &hero);
  } else if (hero.state != HEROSTATE::DAIMING) {
    LogError(hero.DebugName() + "state err:" + EnumName(hero.state));
  }
  EnterService(hero, city);
  // The state changes last because the branches above choose by the old one.
  hero.state = isJunshi(hero) ? HEROSTATE::JUNSHI : HEROSTATE::YIBAN;
}

void HeroGoHome(DataHero& hero) {
  Log::Run(hero.DebugName() + " gohome");
  if (!hero.isWork()) LogError("state must be in working");
  // Remembered here because HeroLeave clears hero.city, and he is to stay in the same place.
  DataCity* city = hero.city;
  HeroLeave(hero, true);
  BecomeUnaffiliated(hero, city);
  LoseMeritForLeaving(hero);
}

// Unlike HeroGoHome this skips HeroLeave, so LeaveHiding must take him off the hermits' list
// before he joins the unaffiliated.
void HeroGoXiaye(DataHero& hero) {
  Log::Run(hero.DebugName() + " gowild");
  if (hero.state != HEROSTATE::DAIMING && hero.state != HEROSTATE::YINSHI) LogError("state err" + EnumName(hero.state));
  LeaveHiding(hero);
  BecomeUnaffiliated(hero, hero.city);
}

void HeroDead(DataHero& hero) {
  Log::Run(hero.DebugName() + " dead");
  // The exchange empties his own list before the items are freed, so he no longer claims any of
  // them.
  for (int item : std::exchange(hero.items, {})) ItemRelease(*hero.story, item);
  const int soldiers = std::exchange(hero.soldier, 0);
  // This must precede HeroLeave, which clears the city and the governorship; the dead officer may
  // himself be the governor. With a governor's charm of 50, 2500 of 5000 soldiers join the
  // reserve. Without a governor none do.
  if (const DataHero* governor = hero.city ? hero.city->Taishou() : nullptr) {
    const float share_who_stay = std::clamp(governor->Mei() / 100.0f, 0.0f, 1.0f);
    hero.city->SetYubeishibing(hero.city->yubei + ToInt(share_who_stay * soldiers));
  }
  // Immortals branch off before the state becomes DEAD.
  if (isXianren(hero)) return XianrenDead(hero);
  hero.state = HEROSTATE::DEAD;
  HeroLeave(hero, true);
}

bool isXianren(const DataHero& hero) { return hero.id >= kFirstImmortal && hero.id <= kLastImmortal; }

void XianrenDead(DataHero& hero) {
  HeroLeave(hero, true);
  hero.state = HEROSTATE::YINSHI;
  // The draw is over all cities, so it may return the one he has just left.
  SetCity(hero, DataHelper::randomOneInList(hero.story->cities.All()));
  hero.city->m_herolistYinshi.push_back(&hero);
}

// Gives up the ownership and the governorship only. It moves no officers, so the city should have
// none left by now.
void EmptyCity(DataCity& city) {
  Log::Run(city.DebugName() + " empty");
  if (!city.m_herolist.empty()) LogError(Format("{0}:{1} heronum not 0", city.id, city.name));
  SetGroup(city, nullptr);
  city.SetTaishou(nullptr);
}

void ResetAllHeroAct(DataStory& story) {
  for (DataHero* hero : story.heros) {
    hero->acted = false;
    hero->qili = kMonthlyQili;
  }
}

// Chooses among the ids of items that have not appeared, each drawn from the same list.
DataItem* GetFreeItem(const DataStory& story) {
  const std::vector<int> free = story.GetItems([](int, const DataItem& item) { return !item.isAppear(); });
  return free.empty() ? nullptr : story.GetItem(DataHelper::randomOneInList(free));
}

void ItemRelease(DataStory& story, int item_id) {
  if (DataItem* item = story.GetItem(item_id)) item->heroid = DataHero::ID_INVALID;
}

void TransferItem(int item_id, DataHero& from, DataHero& to) {
  from.RemoveItem(item_id);
  to.AddItem(item_id);
}

}  // namespace quorvel
