/*
 * Puts the game into a known state for canned cases and fetches the records they work on.
 * StartStory makes a story current in the shared datacenter, and TestInit builds on it to hand one
 * faction to the player. The Need lookups turn an absent or unusable record into a MissingRecord
 * that names the id, so callers use the returned references without null checks. PlantWar then
 * takes cities and officers found this way and replaces the story's battle.
 */
#include "devtools/staging.h"

#include "campaign/rules/entry_reason.h"
#include "core/store/datacenter.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

constexpr int kStrongArmy = 1000;

Officers FirstWithMoreThan(int soldiers, const DataCity& city, int limit) {
  // The comparison is strict: a hero with exactly 1000 soldiers does not count as strong.
  Officers officers = city.GetHeroByFilter([&](const DataHero& hero) { return hero.soldier > soldiers; });
  // Only a list that is too long is resized, since growing it would pad it with null pointers.
  if (std::ssize(officers) > limit) officers.resize(limit);
  return officers;
}

}  // namespace

DataStory& StartStory(int storyid) {
  Datacenter& store = Datacenter::Instance();
  store.NewGameStoryId = storyid;
  // ActiveStory runs only after SelectStory has succeeded. Either failure empties the store, so no
  // half-started story stays current.
  if (!store.SelectStory(storyid, true) || !store.ActiveStory(true)) {
    store.ClearAll();
    throw MissingRecord(Format("story {0} cannot be played", storyid));
  }
  // This is static state, so a value left by an earlier story would otherwise carry over.
  CampaignEntry::m_interrupt = L1_INTERRUPT::NONE;
  return CurrentStory();
}

DataStory& TestInit(int storyid, int groupid) {
  DataStory& story = StartStory(storyid);
  story.curGroup = &NeedFaction(story, groupid);
  story.curGroup->isplayer = true;
  story.player.groupid = groupid;
  return story;
}

DataGroup& NeedFaction(const DataStory& story, int id) {
  if (DataGroup* group = story.GetGroup(id)) return *group;
  throw MissingRecord(Format("the story has no faction {0}", id));
}

DataCity& NeedCity(const DataStory& story, int id) {
  if (DataCity* city = story.cities.Find(id); city && city->m_group) return *city;
  throw MissingRecord(Format("no faction holds a city {0}", id));
}

DataHero& NeedOfficer(const DataStory& story, int id) {
  if (DataHero* hero = story.GetHero(id); hero && hero->isWork() && hero->city) return *hero;
  throw MissingRecord(Format("no officer {0} is in service", id));
}

DataItem& NeedItem(const DataStory& story, int id) {
  if (DataItem* item = story.items.Find(id)) return *item;
  throw MissingRecord(Format("the story has no item {0}", id));
}

Officers NeedGarrison(const DataCity& city, int limit) {
  Officers officers = FirstWithMoreThan(0, city, limit);
  if (officers.empty()) throw MissingRecord(Format("no officer of city {0} has soldiers", city.id));
  return officers;
}

Officers StrongOfficers(const DataCity& city, int limit) { return FirstWithMoreThan(kStrongArmy, city, limit); }

DataBattle& PlantWar(const DataCity& source, DataCity& defended, const Officers& attackers, const Officers& defenders) {
  // The story owns the new battle, so the returned reference holds only as long as the story keeps
  // it.
  DataBattle& war = *(defended.story->m_battle = std::make_shared<DataBattle>());
  war.m_defend_city = &defended;
  war.m_groupa_id = source.m_groupid;
  war.m_groupb_id = defended.m_groupid;
  for (DataHero* hero : attackers) war.m_groupa_armylist.push_back(war.NewArmy(*hero));
  for (DataHero* hero : defenders) war.m_groupb_armylist.emplace_back(war.NewArmy(*hero))->m_attacker = false;
  return war;
}

}  // namespace quorvel
