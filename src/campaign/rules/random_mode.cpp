/*
 * Deals new starting positions by drawing officers and cities from shrinking pools, so that none
 * is dealt twice. Everybody is dismissed first, then each faction draws a lord, a city and its
 * retainers, and whoever is left in the pool gets a random city to wait in. The records are tied
 * together by id only; the pointers between them are not set here.
 */
#include "campaign/rules/random_mode.h"

#include "core/records/data_helper.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr int kPlayerGroup = 1;
constexpr size_t kRetainers = 2;

// The pool must not be empty, since the drawn pointer is dereferenced; the size checks in
// RandomMode see to that.
template <class Record>
Record& Draw(std::vector<Record*>& pool) {
  Record* drawn = GameRandom().Pick(pool);
  std::erase(pool, drawn);
  return *drawn;
}

void Dismiss(DataHero& hero) {
  hero.cityid = hero.groupid = hero.guanzhiid = 0;
  hero.state = HEROSTATE::DAIMING;
  hero.taishou = false;
  // Two holders of one post could end up in the same city.
  if (hero.dandang >= HERO_DANDANG::DEV_SHANGYE) hero.dandang = HERO_DANDANG::NEIZHENG;
}

void Enlist(DataHero& hero, HEROSTATE state, const DataGroup& group, const DataCity& city, int soldiers) {
  hero.state = state;
  hero.groupid = group.id;
  hero.cityid = city.id;
  hero.soldier = soldiers;
  hero.xunlian = GameRandom().Range(20, 80);
  hero.shiqi = GameRandom().Range(20, 80);
}

}  // namespace

bool RandomMode(DataStory& story) {
  const size_t factions = story.groups.size();
  // Checked before the first write, so a refusal leaves the story as it was. Three factions need 3
  // cities and 9 officers.
  if (!story.GetGroup(kPlayerGroup) || story.cities.size() < factions ||
      story.heros.size() < factions * (kRetainers + 1)) {
    LogError("this story cannot be dealt at random");
    return false;
  }
  std::vector<DataHero*> pool = story.heros.All();
  std::vector<DataCity*> places = story.cities.All();
  // This has to come before the deal, or it would wipe out what Enlist sets.
  for (DataHero* hero : pool) Dismiss(*hero);
  for (DataGroup* group : story.groups) {
    DataHero& lord = Draw(pool);
    const DataCity& city = Draw(places);
    Enlist(lord, HEROSTATE::JUNZHU, *group, city, 8000);
    lord.taishou = true;
    group->masterid = lord.id;
    group->canmouid = DataHero::ID_INVALID;
    for (size_t count = 0; count < kRetainers; ++count) {
      DataHero& officer = Draw(pool);
      Enlist(officer, HEROSTATE::YIBAN, *group, city, 4000);
      officer.zhong = GameRandom().Range(85, 100);
    }
  }
  // The draw is over all cities, including those that now belong to a faction.
  for (DataHero* hero : pool) hero->cityid = DataHelper::randomOneInList(story.cities.Ids());
  story.GetGroup(kPlayerGroup)->isplayer = true;
  return true;
}

}  // namespace quorvel
