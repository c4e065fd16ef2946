/*
 * Works out an officer's effective abilities, skills and formations, and keeps his item list in
 * step with the items' own holder ids. Item effects are looked up on each call through the story
 * pointer, so they need LinkSelf first; without a story his items add nothing. WU, Zhi, Zheng and
 * Mei start from the stored base value and leave it unchanged, and the _UI methods compare the two
 * to choose how the number is shown.
 */
#include "core/records/hero.h"

#include <iterator>

#include "core/records/story.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

using Attr = ITEM_ATTR_PREFIX;

constexpr int kOutstandingAbility = 90;
constexpr int kWeaponDraws = 5;

// Searches in the order the items were given, so the earliest match wins. An id the story doesn't
// know is skipped.
template <class Predicate>
const DataItem* FirstHeldItem(const DataHero& hero, Predicate passes) {
  if (!hero.story) return nullptr;
  for (int id : hero.items) {
    if (const DataItem* item = hero.story->GetItem(id); item && passes(*item)) return item;
  }
  return nullptr;
}

const DataItem* ItemWithAttr(const DataHero& hero, std::string_view attr) {
  return FirstHeldItem(hero, [attr](const DataItem& item) { return item.hasAttr(attr); });
}

// Without a story, or for an unknown item, nothing is written.
void SetHolder(DataStory* story, int item_id, int holder) {
  if (DataItem* item = story ? story->GetItem(item_id) : nullptr) item->heroid = holder;
}

// A fixed bonus wins over the graded ones, which close a share of the gap to a little above 100.
int RaisedByBooks(const DataHero& hero, int base, const char* fixed, const char* a, const char* b, const char* c) {
  if (hero.HasItemAttr(fixed)) return base + hero.GetItemAttrValueInt(fixed);
  // Integer division drops the remainder: base 80 becomes 87 with a, 85 with b and 84 with c. From
  // a base of 100 the gap rounds to 0, so these grades never lift a base within the limit above
  // 100. The fixed bonus has no such cap.
  if (hero.HasItemAttr(a)) return base + (102 - base) / 3;
  if (hero.HasItemAttr(b)) return base + (103 - base) / 4;
  if (hero.HasItemAttr(c)) return base + (104 - base) / 5;
  return base;
}

int DuelBonus(int hero_id) {
  constexpr std::pair<int, int> kBonusById[] = {{0, 20}, {1, 16}, {2, 32}, {3, 16}, {8, 20}, {22, 16}};
  for (const auto& [id, bonus] : kBonusById) {
    if (id == hero_id) return bonus;
  }
  return 0;
}

// A value changed by items is always shown as enhanced; only an unchanged one is tested against
// the threshold, so 89 is normal and 90 highlighted.
std::string AbilityText(int effective, int base) {
  if (effective != base) return FormatEnhance(effective);
  return effective < kOutstandingAbility ? FormatNormal(effective) : FormatHighlight(effective);
}

}  // namespace

PK_WEAPON_TYPE DataHeroPKView::DrawWeapon() {
  // A source of its own, so that making or reading a record never shifts the draws of the rules.
  thread_local Random looks;
  return PK_WEAPON_TYPE{looks.Range(0, kWeaponDraws)};
}

DataHero DataHero::Clone() const {
  DataHero copy;
  copy.CopyFrom(*this);
  return copy;
}

// His own office and model are saved before the copy overwrites them and put back afterwards. The
// biography is restored only if the source has none. Items and links are not stored fields, so a
// clone starts without them and must be linked to a story.
void DataHero::CopyFrom(const DataHero& other) {
  const int own_office = guanzhiid;
  const int own_model = followid;
  Names own_legends = legends;
  CopyStoredFields(other, *this);
  guanzhiid = own_office;
  followid = own_model;
  if (legends.empty()) legends = std::move(own_legends);
}

std::string DataHero::DebugName() const {
  return Format("{0}:{1}:{2}:{3}:{4}", id, Name(), groupid, cityid, EnumName(state));
}

std::string DataHero::ToColorStr() const { return Format("<color=#{0}>{1}</color>", "DEB957FF", Name()); }

int DataHero::WU() const { return wu + GetItemAttrValueInt(Attr::ADD_WU); }

int DataHero::Zhi() const {
  return RaisedByBooks(*this, zhi, Attr::ADD_ZHI, Attr::ADD_ZHI_A, Attr::ADD_ZHI_B, Attr::ADD_ZHI_C);
}

int DataHero::Zheng() const {
  return RaisedByBooks(*this, zheng, Attr::ADD_ZHENG, Attr::ADD_ZHENG_A, Attr::ADD_ZHENG_B, Attr::ADD_ZHENG_C);
}

// Unlike WU, the raised value stops at kAbilityMax.
int DataHero::Mei() const {
  return HasItemAttr(Attr::ADD_MEI) ? std::min(mei + GetItemAttrValueInt(Attr::ADD_MEI), kAbilityMax) : mei;
}

// Not capped: the officer with id 2, wu 97, yongmeng 7 and no items gets 97 + 7 + 32 = 136.
int DataHero::WU_PK() const { return WU() + yongmeng + DuelBonus(id); }

std::string DataHero::WU_UI() const { return AbilityText(WU(), wu); }
std::string DataHero::ZHI_UI() const { return AbilityText(Zhi(), zhi); }
std::string DataHero::ZHENG_UI() const { return AbilityText(Zheng(), zheng); }
std::string DataHero::MEI_UI() const { return AbilityText(Mei(), mei); }

bool DataHero::isMaster() const { return group && group->m_master == this; }

void DataHero::SetZhenxing(int formation) {
  if (CheckZhenxingAvalid(formation)) {
    format = formation;
    return;
  }
  std::string known;
  for (int each : formatlist) known += (known.empty() ? "" : ",") + std::to_string(each);
  LogError(Format("zxbits:{0} not support:{1}", known, formation));
}

void DataHero::SetZhenxingAvalid(int formation) {
  if (!CheckZhenxingAvalid(formation)) formatlist.push_back(formation);
}

bool DataHero::CheckZhenxingAvalid(int formation) const { return std::ranges::count(formatlist, formation) > 0; }

bool DataHero::isSkill(SKILL skill) const {
  // Limits the count to the skills he really has, so the iterator below can't run past the end:
  // skill_valid 3 with two skills checks two. Skills from items count regardless of how many are
  // unlocked.
  const int unlocked = std::clamp(skill_valid, 0, std::min(kSkillLevels, static_cast<int>(skills.size())));
  return std::count(skills.begin(), skills.begin() + unlocked, skill) > 0 || HasItemSkill(skill);
}

void DataHero::AddItem(int item_id) {
  if (HasItem(item_id)) {
    LogError(Format("add item err:{0}", item_id));
    return;
  }
  items.push_back(item_id);
  // The item records its holder too, so both sides must change together. A duplicate returns above
  // without touching it.
  SetHolder(story, item_id, id);
}

void DataHero::RemoveItem(int item_id) {
  if (std::erase(items, item_id) == 0) {
    LogError(Format("remove item err:{0}", item_id));
    return;
  }
  // Holder 0 makes DataItem::isAppear false again. This is reached only if he held the item, so
  // another officer's holding isn't cleared.
  SetHolder(story, item_id, ID_INVALID);
}

bool DataHero::HasItem(int item_id) const { return std::ranges::count(items, item_id) > 0; }

std::vector<int> DataHero::GetItems(const ItemFilter& filter) const {
  // Calling an empty std::function would throw, so no filter means the whole list.
  if (!filter) return items;
  std::vector<int> passed;
  std::ranges::copy_if(items, std::back_inserter(passed), filter);
  return passed;
}

bool DataHero::HasItemAttr(std::string_view attr) const { return ItemWithAttr(*this, attr) != nullptr; }

int DataHero::GetItemAttrValueInt(std::string_view attr) const {
  const DataItem* item = ItemWithAttr(*this, attr);
  return item ? item->getAttrValueInt(attr) : 0;
}

bool DataHero::HasItemSkill(SKILL skill) const {
  return FirstHeldItem(*this, [skill](const DataItem& item) { return item.hasSkill(skill); }) != nullptr;
}

}  // namespace quorvel
