/*
 * Rebuilds the pointers between officers, cities, factions, offices and items from the ids stored
 * in a story. linkStory validates first, wipes the old links, then links officers, factions and
 * cities in that order, and items last. Officers come before cities because a city without a
 * faction takes the one of its first serving officer, which LinkCity then turns into a pointer.
 * Where two officers claim the same post, the first one linked keeps it and the clash is logged.
 */
#include "core/store/story_linking.h"

#include <algorithm>

#include "core/store/new_game.h"
#include "core/store/story_checks.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// Officers in any other state are repaired by LinkHero but get no city link.
bool BelongsToACity(const DataHero& hero) {
  using enum HEROSTATE;
  return HeroInService(hero) || hero.state == ZAIYE || hero.state == DAIMING || hero.state == YINSHI;
}

// The faction of the first officer to be linked decides whose city it is.
void LinkServingHero(const DataStory& story, DataCity& city, DataHero& hero) {
  // Guards against a second entry when LinkHero runs again for an officer whose city still lists
  // him.
  if (std::ranges::count(city.m_herolist, hero.id, &DataHero::id) > 0) {
    LogError("city:" + city.DebugName() + " already has hero:" + hero.DebugName());
  } else {
    city.m_herolist.push_back(&hero);
  }
  // If the city has no faction and officers of factions 3 and 5 are linked in that order, the city
  // becomes 3's. The second officer is logged and his group pointer leads to faction 3, though his
  // groupid stays 5.
  if (city.m_groupid == DataGroup::ID_INVALID) city.m_groupid = hero.groupid;
  if (city.m_groupid != hero.groupid) LogError(Format("city group{0} != hero group{1}", city.m_groupid, hero.groupid));
  hero.group = story.GetGroup(city.m_groupid);
}

void LinkGovernor(DataCity& city, DataHero& hero) {
  if (city.m_taishou) {
    LogError(Format("conflect taishou-id with:city taishou={0}, heroid={1}", city.m_taishou->Name(), hero.id));
  } else {
    city.m_taishou = &hero;
  }
}

// The table holds references to the pointers in posts, so assigning to holder fills the city's own
// field.
void LinkDevelopmentPost(CityDev& posts, DataHero& hero) {
  const struct {
    HERO_DANDANG post;
    DataHero*& holder;
    const char* name;
  } all[] = {{HERO_DANDANG::DEV_CHENGFANG, posts.m_chengfang, "chengfang"},
             {HERO_DANDANG::DEV_FANGZAI, posts.m_fangzhai, "fangzai"},
             {HERO_DANDANG::DEV_SHANGYE, posts.m_shangye, "shangye"},
             {HERO_DANDANG::DEV_NONGYE, posts.m_nongye, "nongye"}};
  for (const auto& [post, holder, name] : all) {
    if (hero.dandang != post) continue;
    if (holder) {
      LogError(Format("dev {0} err", name));
    } else {
      holder = &hero;
    }
  }
}

// So that linking a story again gives the same result as linking it once.
void ClearLinks(DataStory& story) {
  // LinkHero and LinkCity append to these lists and linkItem adds to the officers' items, so
  // entries left from an earlier run would pile up. Posts must be emptied as well, or each holder
  // would clash with himself.
  for (DataHero* hero : story.heros) hero->items.clear();
  for (DataCity* city : story.cities) {
    city->m_herolist.clear();
    city->m_herolistWide.clear();
    city->m_herolistYinshi.clear();
    city->m_citylink.clear();
    city->m_taishou = nullptr;
    city->m_citydev = {};
  }
}

void LinkGroup(const DataStory& story, DataGroup& group) {
  group.SetShengwangBase(group.shengwangbase);
  group.m_master = story.GetHero(group.masterid);
  group.SetCanmou(story.GetHero(group.canmouid));
  LinkOffices(story, group);
}

void LinkCity(const DataStory& story, DataCity& city) {
  city.m_group = city.m_groupid == DataGroup::ID_INVALID ? nullptr : story.GetGroup(city.m_groupid);
  // CheckReferences has made sure that these neighbours exist and that none is the city itself.
  for (int neighbour : city.nbs) city.m_citylink.push_back(story.GetCity(neighbour));
}

void linkItem(const DataStory& story) {
  for (int id : story.items.Ids()) {
    DataItem& item = *story.GetItem(id);
    DataHero* holder = story.GetHero(item.heroid);
    // An item whose holder is dead or does not exist becomes ownerless, so its heroid does not go
    // on naming him.
    if (holder && !holder->Dead()) {
      holder->AddItem(id);
    } else {
      item.heroid = DataHero::ID_INVALID;
    }
  }
}

}  // namespace

void linkStory(DataStory& story, bool isNew) {
  CheckReferences(story);
  BoundFigures(story);
  // Must precede the officers, whose formations RepairHero checks against this table and
  // SetZhenxing then applies.
  if (story.info.enableCustomFormat) LinkFormats(story.Formats(), *story.fix);
  story.LinkSelf();
  ClearLinks(story);
  for (DataHero* hero : story.heros) LinkHero(story, *hero);
  for (DataGroup* group : story.groups) LinkGroup(story, *group);
  for (DataCity* city : story.cities) LinkCity(story, *city);
  if (isNew) RetriveCustGroups(story);
  linkItem(story);
}

void LinkHero(DataStory& story, DataHero& hero) {
  hero.LinkSelf(story);
  if (hero.Name().empty()) {
    LogWarning(Format("heroid:{0} has no name", hero.id));
    hero.names[DataNamesKey::ZH] = "[無名氏]";
  }
  // Has to come before the next two calls, which rely on a known formation and a growth class
  // within range.
  RepairHero(story, hero);
  hero.SetZhenxing(hero.format);
  hero.skill_valid = CalcSkillValid(hero.exp, hero.grow);
  if (!BelongsToACity(hero)) {
    LogInfo("hero ignored:" + hero.Name());
    return;
  }
  hero.city = story.GetCity(hero.cityid);
  // During linkStory this concerns officers out of service, as CheckReferences has already thrown
  // for a serving one without a city. He stays in the story but enters no city list.
  if (!hero.city) {
    LogError(Format("link hero:{0} to city:{1} err", hero.DebugName(), hero.cityid));
    return;
  }
  DataCity& city = *hero.city;
  if (HeroInService(hero)) LinkServingHero(story, city, hero);
  if (hero.state == HEROSTATE::ZAIYE) city.m_herolistWide.push_back(&hero);
  if (hero.state == HEROSTATE::YINSHI) city.m_herolistYinshi.push_back(&hero);
  if (hero.taishou) LinkGovernor(city, hero);
  if (hero.isWork()) LinkDevelopmentPost(city.m_citydev, hero);
}

void LinkOffices(const DataStory& story, DataGroup& group) {
  const std::vector<DataHero*> candidates = story.GetHeroByFilter([&](const DataHero& hero) {
    return hero.isWork() && hero.groupid == group.id && hero.guanzhiid != GuanzhiInfo::ID_INVALID;
  });
  group.m_guanzhilist.clear();
  for (int office : story.GetGuanzhiList()) {
    // A vacant office still gets an entry, with a null holder. If two officers claim the same
    // office, the first candidate found is entered.
    const auto holder = std::ranges::find(candidates, office, &DataHero::guanzhiid);
    group.m_guanzhilist.push_back({story.GetGuanzhiInfo(office), holder == candidates.end() ? nullptr : *holder});
  }
}

}  // namespace quorvel
