/*
 * Joins records to their story, finds and filters them, and sums them up for each faction. The Add
 * functions link a record before storing it, while LinkSelf links tables that are already filled.
 * The filtered lists feed the faction totals, which GenMataGroup collects into one summary.
 * RetrieveMeta builds all summaries anew, and UpdateMetaGroup refreshes the present ones and adds
 * the cities' gold and food flows.
 */
#include "core/records/story.h"

#include <algorithm>
#include <unordered_set>

#include "core/records/story_host.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// One constant instance shared by all stories, so `fix` points at something from construction on
// and TablesOf can dereference it.
const std::shared_ptr<const DataFix>& EmptyTables() {
  static const auto empty = std::make_shared<const DataFix>();
  return empty;
}

// A story that enables its own tables but has no patch gets empty ones, not the global ones.
const DataFix& TablesOf(const DataStory& story, bool own) {
  if (!own) return *story.fix;
  return story.patch ? *story.patch : *EmptyTables();
}

}  // namespace

// Month 4 gives (4 - 1) / 3 = 1, SUMMER. Months 10 to 12 and any number outside the year give
// WINTER.
SEASON SeasonOfMonth(int month) { return month >= 1 && month <= 9 ? SEASON{(month - 1) / 3} : SEASON::WINTER; }

void StoryConfig::Reset() {
  // Saved first, because the assignment below also wipes the runtime fields of the custom faction.
  const uint32_t color = m_custgroup_color;
  *this = StoryConfig();
  m_custgroup_color = color;
}

DataStory::DataStory() : fix(EmptyTables()) {}

// Defined here, where story_host.h is included: the header only declares StoryHost, and unique_ptr
// needs the complete type to delete it.
DataStory::~DataStory() = default;

void DataStory::LinkSelf() {
  for (DataGroup* group : groups) group->LinkSelf(*this);
  for (DataCity* city : cities) city->story = this;
  for (DataHero* hero : heros) hero->LinkSelf(*this);
  for (DataItem* item : items) item->LinkSelf();
}

DataHero& DataStory::AddHero(DataHero hero) {
  // Read before the move, so the key never comes from a moved-from record. The other Add functions
  // do the same.
  const int id = hero.id;
  hero.LinkSelf(*this);
  return heros.Add(id, std::move(hero));
}

DataCity& DataStory::AddCity(DataCity city) {
  const int id = city.id;
  city.story = this;
  return cities.Add(id, std::move(city));
}

DataGroup& DataStory::AddGroup(DataGroup group) {
  const int id = group.id;
  group.LinkSelf(*this);
  return groups.Add(id, std::move(group));
}

DataItem& DataStory::AddItem(DataItem item) {
  const int id = item.id;
  item.LinkSelf();
  return items.Add(id, std::move(item));
}

std::string DataStory::GetTitleWithVersion() const {
  return Format("{0} v{1}", LANG::phrase(info.title), info.version);
}

DataCity* DataStory::GetCity(int id) const {
  DataCity* city = cities.Find(id);
  if (!city) LogError(Format("err city id{0}", id));
  return city;
}

DataItem* DataStory::GetItem(int id) const {
  DataItem* item = items.Find(id);
  if (!item) LogError(Format("itemid err{0}", id));
  return item;
}

// Null both for an unknown faction and for one whose master is not among the heroes.
DataHero* DataStory::GetMasterByGroup(int groupid) const {
  const DataGroup* group = GetGroup(groupid);
  return group ? GetHero(group->masterid) : nullptr;
}

const DataRes* DataStory::GetRes(int id, ResType type) const {
  const DataRes* found = res.Find(id);
  return found && (type == ResType::NONE || found->type == type) ? found : nullptr;
}

// Scans the whole table; if two scripts share a filename, the first in table order wins.
const DataRes* DataStory::getScript(std::string_view filename) const {
  for (const DataRes* each : res) {
    if (each->type == ResType::SCRIPT && each->filename == filename) return each;
  }
  return nullptr;
}

std::vector<DataCity*> DataStory::GetCitys(const CityFilter& filter) const { return FilterRecords(cities, filter); }

std::vector<DataHero*> DataStory::GetHeroByFilter(const HeroFilter& filter) const {
  return FilterRecords(heros, filter);
}

std::vector<DataGroup*> DataStory::GetGroupByFilter(const GroupFilter& filter) const {
  return FilterRecords(groups, filter);
}

std::vector<int> DataStory::GetItems(const ItemFilter& filter) const {
  std::vector<int> ids = items.Ids();
  // Calling an empty std::function would throw, so no filter means every id is kept. The ids come
  // from `items` itself, so Find is dereferenced unchecked.
  if (filter) std::erase_if(ids, [&](int id) { return !filter(id, *items.Find(id)); });
  return ids;
}

std::vector<DataCity*> DataStory::GetCitiesByGroup(int groupid) const {
  return GetCitys([groupid](const DataCity& city) { return city.m_groupid == groupid; });
}

std::vector<DataHero*> DataStory::GetHerosByGroup(int groupid) const {
  return GetHeroByFilter([groupid](const DataHero& hero) { return hero.groupid == groupid; });
}

std::vector<DataCity*> DataStory::GetEmptyCity() const {
  std::unordered_set<int> occupied;
  for (const DataHero* hero : heros) {
    // Only heroes for whom isWork() holds occupy a city; one with none but other heroes still
    // counts as empty.
    if (hero->isWork()) occupied.insert(hero->cityid);
  }
  std::vector<DataCity*> empty = GetCitys([&](const DataCity& city) { return !occupied.contains(city.id); });
  LogInfo(Format("empty city={0}", empty.size()));
  return empty;
}

int DataStory::GetShibingByGroup(int groupid) const {
  int total = 0;
  for (const DataCity* city : GetCitiesByGroup(groupid)) total += city->GetShibing(true);
  return total;
}

int DataStory::GetRenkouByGroup(int groupid) const {
  int total = 0;
  for (const DataCity* city : GetCitiesByGroup(groupid)) total += city->renkou;
  return total;
}

// The first match in table order, or ID_INVALID if the faction has no hero in that state.
int DataStory::GetJunshiByGroup(int groupid) const {
  for (const DataHero* hero : heros) {
    if (hero->groupid == groupid && hero->state == HEROSTATE::JUNSHI) return hero->id;
  }
  return DataHero::ID_INVALID;
}

const RecordTable<GuanzhiInfo>& DataStory::Guanzhis() const {
  return TablesOf(*this, info.enableCustomGuanzhi).guanzhis;
}

const RecordTable<FormatInfo>& DataStory::Formats() const { return TablesOf(*this, info.enableCustomFormat).formats; }

void DataStory::SetCmdNum(int value) {
  if (!curGroup) return;
  // Sets the saved copy and the faction's own together so they agree. With a budget of 5, 7
  // becomes 5 and -2 becomes 0; since max comes last, a negative budget also gives 0, where
  // std::clamp would be undefined.
  player.cmdnum = curGroup->m_cmdnum = std::max(0, std::min(value, curGroup->m_cmdnum_max));
}

// Leaves the gold and food flows at their defaults; UpdateMetaGroup adds them. `m_cities` points
// at the story's own cities, so a summary must not outlive them.
MetaGroup DataStory::GenMataGroup(const DataGroup& group) const {
  MetaGroup meta;
  meta.m_groupid = group.id;
  meta.m_masterid = group.masterid;
  meta.m_shengwang = group.Shengwang();
  meta.m_color = group.m_color32;
  meta.m_jin = group.gold;
  meta.m_liang = group.food;
  meta.m_shibing = GetShibingByGroup(group.id);
  meta.m_heronum = static_cast<int>(GetHerosByGroup(group.id).size());
  meta.m_junshi = GetJunshiByGroup(group.id);
  meta.m_renkou = GetRenkouByGroup(group.id);
  meta.m_cities = GetCitiesByGroup(group.id);
  return meta;
}

void DataStory::RetrieveMeta() {
  MetaGroups = {};
  for (const DataGroup* group : groups) MetaGroups.Add(group->id, GenMataGroup(*group));
}

// Drops the summaries of factions that are gone, but does not add any for new factions; that takes
// RetrieveMeta.
void DataStory::UpdateMetaGroup() {
  for (MetaGroup* meta : MetaGroups.All()) {
    const DataGroup* group = GetGroup(meta->m_groupid);
    if (!group) {
      MetaGroups.Remove(meta->m_groupid);
      // `meta` must not be used once its entry is removed.
      continue;
    }
    *meta = GenMataGroup(*group);
    // The assignment above replaced the whole summary, so these sums start afresh and do not pile
    // up over repeated updates.
    for (const DataCity* city : meta->m_cities) {
      meta->m_gold_in += city->m_gold_in;
      meta->m_gold_out += city->m_gold_out;
      meta->m_food_in += city->m_food_in;
      meta->m_food_out += city->m_food_out;
    }
  }
}

}  // namespace quorvel
