/*
 * Adds custom factions and officers to a story and founds new factions during play. FixCusGroup
 * works on the copy before activation and leaves the linking to it. FixCustomHero and
 * FixPlayerHero come afterwards and therefore link each officer as they add him. An officer whose
 * id the story already uses is logged and left out, and both ways of founding a faction go through
 * FoundGroup.
 */
#include "core/store/new_game.h"

#include <algorithm>

#include "core/records/data_helper.h"
#include "core/storage/log.h"
#include "core/store/story_checks.h"
#include "core/store/story_linking.h"
#include "core/store/supplies.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

constexpr int kNewGroupFame = 500;
constexpr int kLastRuntimeGroupId = 127;
constexpr int kHateOfStrangers = 10;
constexpr int kHateOfOrigin = 80;

DataGroup& FoundGroup(DataStory& story, int id, uint32_t color, const DataGroup* origin) {
  for (const DataGroup* other : story.groups) {
    // A relation that already exists is kept with its values. With a null origin, every new
    // relation starts at the hate of strangers.
    if (other->id == id || story.GetRelation(id, other->id)) continue;
    story.AddRelation({.groupa = id, .groupb = other->id, .hate = other == origin ? kHateOfOrigin : kHateOfStrangers});
  }
  DataGroup& group = story.AddGroup({.id = id, .color = color});
  group.SetShengwangBase(kNewGroupFame);
  return group;
}

// Logs why an officer cannot join the story.
bool IdIsFree(const DataStory& story, int id) {
  if (id != DataHero::ID_INVALID && !story.heros.Contains(id)) return true;
  LogError(Format("custom hero repeat:{0}", id));
  return false;
}

DataHero FoundingOfficer(const DataStory& story, const DataHero& custom) {
  const StoryConfig& options = story.Config();
  DataHero hero = custom.Clone();
  // The custom record holds a number of years before the story's start, not a calendar year: 25 in
  // a story that starts in 200 gives 175, if the limit leaves 25 as it is.
  hero.byear = story.Year() - WithinYearLimit(custom.byear);
  Log::Run(Format("set cu hero in {0}", options.m_start_city));
  hero.ayear = story.Year();
  hero.groupid = kCustomGroupId;
  hero.cityid = options.m_start_city;
  hero.shiqi = GameRandom().Range(30, 90);
  hero.xunlian = GameRandom().Range(30, 90);
  hero.zhong = 90;
  if (hero.id == options.m_masterid) {
    hero.state = HEROSTATE::JUNZHU;
    hero.soldier = 8000;
    hero.taishou = true;
  } else {
    hero.state = isJunshi(hero) ? HEROSTATE::JUNSHI : HEROSTATE::YIBAN;
    hero.soldier = 4000;
  }
  return hero;
}

int RandomCityId(const DataStory& story) {
  // A story without cities gives the invalid id, as there is no list to draw from.
  return story.cities.empty() ? DataCity::ID_INVALID : DataHelper::randomOneInList(story.cities.Ids());
}

// `note` takes the officer, his city and his state.
void AddAndLink(DataStory& story, DataHero hero, const char* note) {
  // The officer has been moved from after this call, so linking and logging use the reference to
  // the stored one.
  DataHero& added = story.AddHero(std::move(hero));
  LinkHero(story, added);
  LogInfo(Format(note, added.DebugName(), added.cityid, EnumName(added.state)));
}

int DaysOfStartingFood(StoryDifficult difficulty) {
  if (difficulty == StoryDifficult::NORMAL) return 300;
  // Any difficulty other than normal and hard gets the 365 days.
  return difficulty == StoryDifficult::HARD ? 240 : 365;
}

DataHero* BestStrategist(const DataGroup& group) {
  DataHero* best = nullptr;
  for (DataHero* hero : group.GetDataHeros()) {
    // The strict comparison keeps the first of several equally good strategists. The result is
    // null when no officer holds the JUNSHI state.
    if (hero->state == HEROSTATE::JUNSHI && (!best || hero->Zhi() > best->Zhi())) best = hero;
  }
  return best;
}

}  // namespace

bool FixCusGroup(DataStory& story, const DataCustomHeros& custom) {
  const StoryConfig& options = story.Config();
  DataCity* city = story.GetCity(options.m_start_city);
  if (!city || !IdIsFree(story, options.m_masterid)) return false;
  // The ruler must be among the custom officers and also be chosen for the faction, or it would
  // name a master who is never added. All these checks come before the first change, so a refusal
  // leaves the story as it was.
  if (!custom.heros.Contains(options.m_masterid) || std::ranges::count(options.m_cusheroid, options.m_masterid) == 0) {
    LogError(Format("custom hero not exist:{0}", options.m_masterid));
    return false;
  }
  FoundGroup(story, kCustomGroupId, options.m_custgroup_color, nullptr).masterid = options.m_masterid;
  city->m_groupid = kCustomGroupId;
  // Unknown officers are logged and passed over. An id listed twice is added once, because the
  // second time the story already contains it.
  for (int id : options.m_cusheroid) {
    const DataHero* officer = custom.heros.Find(id);
    if (!officer) {
      LogError(Format("custom hero not exist:{0}", id));
    } else if (IdIsFree(story, officer->id)) {
      story.AddHero(FoundingOfficer(story, *officer));
    }
  }
  // CopyForPlay made the summaries before this faction existed, and ActivateStory makes them anew
  // only when there are none.
  story.RetrieveMeta();
  return true;
}

void FixCustomHero(DataStory& story, const DataCustomHeros& custom) {
  const StoryConfig& options = story.Config();
  for (const DataHero* officer : custom.heros) {
    // FixCusGroup has already added these officers, and without this test each would be logged as
    // a repeated id. When the custom faction is disabled the list has no effect.
    if (options.m_cusgroup_enable && std::ranges::count(options.m_cusheroid, officer->id) > 0) continue;
    if (!IdIsFree(story, officer->id)) continue;
    DataHero hero = officer->Clone();
    hero.byear = story.Year() - WithinYearLimit(officer->byear);
    // Like the birth year, this is stored as a distance from the story's start: 3 in a story that
    // starts in 200 gives 203, within the limit.
    hero.ayear = story.Year() + WithinYearLimit(officer->ayear);
    if (!story.cities.Contains(hero.cityid)) hero.cityid = RandomCityId(story);
    AddAndLink(story, std::move(hero), "append extra customhero:{0} @ {1} with {2}");
  }
}

void FixPlayerHero(DataStory& story, const DataPlayerHero& player_made) {
  constexpr int kYearsOfArrival = 50;
  for (const DataHero* officer : player_made.heros) {
    if (!IdIsFree(story, officer->id)) continue;
    DataHero hero = officer->Clone();
    hero.byear = story.Year() - WithinYearLimit(officer->ayear);
    hero.ayear = story.Year() + GameRandom().Range(0, kYearsOfArrival);
    hero.cityid = RandomCityId(story);
    // A drawn offset of 0 makes the officer ZAIYE from the start; a later year leaves the choice
    // between the other two states to chance.
    if (hero.ayear == story.Year()) {
      hero.state = HEROSTATE::ZAIYE;
    } else {
      hero.state = DataHelper::isSucc(0.5f) ? HEROSTATE::YINSHI : HEROSTATE::DAIMING;
    }
    AddAndLink(story, std::move(hero), "append palyerhero:{0} @ {1} with state:{2}");
  }
}

void RetriveCustGroups(DataStory& story) {
  const int days = DaysOfStartingFood(story.Config().difficult);
  for (DataGroup* group : story.groups) {
    // In a story with custory set, only factions with ids from 1000 up get new funds, and the
    // others keep their stored gold and food. Otherwise each faction that has a master gets them.
    // The strategist below is set for every faction in either case.
    if (group->m_master && (!story.info.custory || group->id >= kCustomGroupId)) {
      const int needed = CalcBinliangNeedNormal(story, nullptr, story.GetShibingByGroup(group->id), days);
      group->gold = CalcInitGold(*group);
      // The larger amount counts, so a faction with many soldiers starts with food for the full
      // number of days.
      group->food = std::max(CalcInitFood(*group), needed);
    }
    group->SetCanmou(BestStrategist(*group));
  }
}

DataGroup* GenNewGroupRuntime(DataStory& story, const DataGroup* origin) {
  const int id = GenNewGroupId(story);
  // Checked before anything is added, so the story is unchanged when no id is free.
  if (id == DataGroup::ID_INVALID) return nullptr;
  DataGroup& group = FoundGroup(story, id, GetFreeColors(story).front(), origin);
  // Activation is already over when a faction is founded during play, so its offices and its
  // summary are made here.
  LinkOffices(story, group);
  story.MetaGroups.Add(id, story.GenMataGroup(group));
  return &group;
}

int GenNewGroupId(const DataStory& story) {
  // With 1, 2 and 4 in use the result is 3. The upper end keeps these ids well below those of
  // custom factions.
  for (int id = 1; id <= kLastRuntimeGroupId; ++id) {
    if (!story.groups.Contains(id)) return id;
  }
  LogError("no free group id");
  return DataGroup::ID_INVALID;
}

std::vector<uint32_t> GetFreeColors(const DataStory& story) {
  constexpr uint32_t kYellow = 0xFFEB04FF;
  constexpr uint32_t kGrey = 0x7F7F7FFF;
  // This is a copy, so striking out the colours in use leaves the shared palette intact.
  std::vector<uint32_t> colors = story.fix->colors;
  for (const DataGroup* group : story.groups) std::erase(colors, group->color);
  if (!colors.empty()) return colors;
  LogWarning("colors full...add 2 temp...;(");
  // GenNewGroupRuntime takes the first element without a check, so the list must not be empty even
  // when the palette is used up.
  return {kYellow, kGrey};
}

}  // namespace quorvel
