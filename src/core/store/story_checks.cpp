/*
 * Checks a story's records and corrects them before links are built from their ids.
 * CheckReferences and LinkFormats throw StoryFault for what cannot be played, while BoundFigures
 * and RepairHero pull stored values into range in place. linkStory runs the checks on the whole
 * story first, and LinkHero then calls RepairHero for each officer, so an officer who joins during
 * play is repaired too. RepairHero looks formation ids up in the story's own table, which
 * linkStory has checked by then if the story uses custom formations.
 */
#include "core/store/story_checks.h"

#include <algorithm>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// The least number of entries that LinkFormats accepts in kdir; a bare placeholder is filled with
// 1, 1, 1.
constexpr size_t kFacings = 3;

// Null counts as not covering, so LinkFormats can pass on whatever the lookup gave it. Tables
// longer than needed are accepted.
bool CoversEveryTerrain(const ZhenxingTypeInfo* tables) {
  return tables && std::ssize(tables->movecost) >= kTerrainKinds && std::ssize(tables->attackvalue) >= kTerrainKinds;
}

// Each row must be at least as long as the number of rows: three rows of five pass, three rows of
// which one has two entries fail.
bool HasSquareBitmap(const FormatInfo& formation) {
  return std::ranges::all_of(formation.bitmap, [&](const auto& row) { return row.size() >= formation.bitmap.size(); });
}

// The ranges that the campaign's rules take for granted. Figures that no setter keeps, or that play may carry past
// a setter's ceiling, get bounds far beyond any story's, so that nothing computed from them can overflow.
constexpr int kKinds = 4, kAmbitions = 16;
constexpr int kTraitLimit = 1000;
constexpr int kCityFigureLimit = DataCity::MaxRenkou;
constexpr int kStoreLimit = 10 * DataGroup::MAX_LIANG;

void Bound(int& value, int lowest, int highest) { value = std::clamp(value, lowest, highest); }

}  // namespace

void CheckReferences(DataStory& story) {
  // Walks a copy of the ids, because Remove changes the table during the loop.
  for (int key : std::vector(story.heros.Ids())) {
    if (story.GetHero(key)->id != DataHero::ID_INVALID) continue;
    LogWarning("hero ignored:" + story.GetHero(key)->Name());
    story.heros.Remove(key);
  }
  for (const DataHero* hero : story.heros) {
    if (HeroInService(*hero) && !story.cities.Contains(hero->cityid)) {
      throw StoryFault(Format("link hero:{0} to city:{1} err", hero->DebugName(), hero->cityid));
    }
  }
  for (const DataGroup* group : story.groups) {
    // A dead faction may name a lord who does not exist, so its m_master can be null after
    // linking.
    if (!group->isdead && !story.GetHero(group->masterid)) {
      throw StoryFault(Format("master link err:{0}", group->masterid));
    }
  }
  for (DataCity* city : story.cities) {
    // A road to the city itself passes this test, since the city exists. It is erased after the
    // loop, so that nbs does not change while it is being walked.
    for (int neighbour : city->nbs) {
      if (!story.cities.Contains(neighbour)) throw StoryFault(Format("err city id{0}", neighbour));
    }
    // The rules would send officers and armies along it every month, and fail.
    if (std::erase(city->nbs, city->id) > 0) LogWarning("road to itself dropped:" + city->DebugName());
  }
}

void LinkFormats(const RecordTable<FormatInfo>& formats, const DataFix& global) {
  if (formats.empty()) throw StoryFault("the formation table is empty");
  for (FormatInfo* formation : formats) {
    formation->ztd = global.GetZhenxingTypeDetail(formation->type);
    formation->LinkSelf();
    // "No formation" may be a bare placeholder.
    if (formation->id == FormatInfo::FORMAT_NONE && formation->kdir.empty()) formation->kdir.assign(kFacings, 1);
    // Comes after LinkSelf and the placeholder's filling, so that kdir is judged in its final
    // form.
    if (!CoversEveryTerrain(formation->ztd) || formation->kdir.size() < kFacings || !HasSquareBitmap(*formation)) {
      throw StoryFault(Format("formation {0} is unusable", formation->id));
    }
  }
}

void BoundFigures(DataStory& story) {
  story.info.year = WithinYearLimit(story.info.year);
  story.player.year = WithinYearLimit(story.player.year);
  for (DataCity* city : story.cities) {
    // Handing a stored value back to its own setter applies the setter's limits to data that was
    // loaded around it.
    city->SetMinzhong(city->minzhong);
    // Play may carry these past the setters' ceilings, and a save keeps them so.
    for (int* figure : {&city->yubei, &city->shangye, &city->ShangyeMax, &city->nongye, &city->NongyeMax, &city->renkou,
                        &city->zhishui, &city->chengfang}) {
      Bound(*figure, 0, kCityFigureLimit);
    }
  }
  for (DataGroup* group : story.groups) {
    Bound(group->gold, 0, kStoreLimit);
    Bound(group->food, 0, kStoreLimit);
  }
  for (DataRelation* relation : story.relations) {
    relation->SetHate(relation->hate);
    relation->SetJmm(relation->jmm);
  }
}

void RepairHero(const DataStory& story, DataHero& hero) {
  hero.SetWU_base(hero.wu);
  hero.SetZhi_base(hero.zhi);
  hero.SetZheng_base(hero.zheng);
  hero.SetMei_base(hero.mei);
  hero.SetZhong(hero.zhong);
  hero.SetYongming(hero.yongming);
  hero.SetXunlian(hero.xunlian);
  hero.SetShiqi(hero.shiqi);
  hero.SetExp(hero.exp);
  hero.SetShibing(hero.soldier);
  // Out-of-range values move to the nearest end: a kind of 7 becomes 3, a kind of -1 becomes 0.
  Bound(hero.kind, 0, kKinds - 1);
  Bound(hero.yexin, 0, kAmbitions - 1);
  for (int* trait : {&hero.yiqi, &hero.yongmeng, &hero.lenjing, &hero.like, &hero.life}) Bound(*trait, 0, kTraitLimit);
  hero.byear = WithinYearLimit(hero.byear);
  hero.ayear = WithinYearLimit(hero.ayear);
  // LinkHero passes grow to CalcSkillValid right after this repair, so it must lie between 0 and
  // kGrowClasses - 1 by then.
  if (hero.grow < 0 || hero.grow >= kGrowClasses) {
    LogError(Format("grow err:{0}", hero.grow));
    hero.grow = std::clamp(hero.grow, 0, kGrowClasses - 1);
  }
  const RecordTable<FormatInfo>& formats = story.Formats();
  // With an empty table, every id but FORMAT_NONE would look unknown and the officer would lose
  // his formations.
  if (formats.empty()) return;
  const auto unknown = [&](int id) { return id != FormatInfo::FORMAT_NONE && !formats.Contains(id); };
  if (std::erase_if(hero.formatlist, unknown) > 0) LogWarning("unknown formation dropped:" + hero.DebugName());
  // The list has been filtered already, so its first entry is usable. With formations 1 and 3 in
  // the table, a list of 9, 3 and a current formation of 9, the list shrinks to 3 and 3 becomes
  // current.
  if (unknown(hero.format)) hero.format = hero.formatlist.empty() ? FormatInfo::FORMAT_NONE : hero.formatlist.front();
}

}  // namespace quorvel
