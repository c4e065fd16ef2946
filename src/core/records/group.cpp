/*
 * Keeps a faction's ruler, adviser and fame consistent with the officers and cities of its story.
 * LinkSelf supplies the story pointer, through which GetCities finds the cities for both
 * GetDataHeros and the fame sum. Until then the city list is empty and fame rests on its base
 * alone.
 */
#include "core/records/group.h"

#include "core/records/story.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {

std::string DataGuanzhi::ToString() const {
  return Format("{0}:{1}={2}", guanzhiinfo->id, guanzhiinfo->Name(), hero ? hero->DebugName() : "");
}

void DataGroup::LinkSelf(DataStory& owner) {
  story = &owner;
  m_color32 = Color32FromInt(color);
}

void DataGroup::SetShengwangBase(int value) {
  shengwangbase = std::clamp(value, 0, kShengwangMax);
  // The base is stored first because CalcShengwang reads it back from the group.
  shengwang_total = std::clamp(CalcShengwang(*this), 0, kShengwangMax);
}

int DataGroup::Shengwang() const {
  // The item bonus comes after the clamp, so the result can exceed kShengwangMax.
  return shengwang_total + (m_master ? m_master->GetItemAttrValueInt(ITEM_ATTR_PREFIX::ADD_SHENGWANG) : 0);
}

void DataGroup::SetMaster(DataHero* hero) {
  // Runs before the new state is set, so naming the same ruler again still leaves him JUNZHU.
  // Clearing the ruler with null skips it, and his state stays.
  if (hero && m_master && m_master->state == HEROSTATE::JUNZHU) m_master->state = HEROSTATE::YIBAN;
  m_master = hero;
  masterid = hero ? hero->id : DataHero::ID_INVALID;
  if (!hero) return;
  hero->state = HEROSTATE::JUNZHU;
  if (hero->city) hero->city->SetTaishou(hero);
}

void DataGroup::SetCanmou(DataHero* hero) {
  m_canmou = hero;
  canmouid = hero ? hero->id : DataHero::ID_INVALID;
}

bool DataGroup::HasTech(TECH_ITEM item) const { return std::ranges::count(techdata.m_item_valid, item) > 0; }

std::vector<DataCity*> DataGroup::GetCities() const {
  return story ? story->GetCitiesByGroup(id) : std::vector<DataCity*>();
}

std::vector<DataHero*> DataGroup::GetDataHeros() const {
  std::vector<DataHero*> heros;
  for (const DataCity* city : GetCities()) heros.insert(heros.end(), city->m_herolist.begin(), city->m_herolist.end());
  return heros;
}

std::string DataGroup::DebugName() const { return Format("{0},{1}", id, masterid); }

int CalcShengwang(const DataGroup& group) {
  constexpr int kBasePercent = 70;
  constexpr int kSupportPerPoint = 4;
  constexpr int kCostPerCity = 15;
  const std::vector<DataCity*> cities = group.GetCities();
  int support = 0;
  for (const DataCity* city : cities) support += city->minzhong;
  // Base 1000 and two cities with minzhong 400 and 200 give 700 + 150 - 30 = 820.
  return group.shengwangbase * kBasePercent / 100 + support / kSupportPerPoint -
         kCostPerCity * static_cast<int>(cities.size());
}

int DataRelation::GetAnotherGroup(int groupid) const {
  if (groupid == groupa) return groupb;
  if (groupid == groupb) return groupa;
  LogError(Format("groupid err:{0}", groupid));
  return DataGroup::ID_INVALID;
}

}  // namespace quorvel
