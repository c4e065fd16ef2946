#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/colors.h"
#include "core/records/skill.h"

namespace quorvel {

struct DataCity;
struct DataGroup;
struct DataItem;
struct DataStory;

QUORVEL_NAMED_ENUM(HEROSTATE, JUNZHU = 0, JUNSHI = 1, YIBAN = 2, XIUXING = 3, ZAIYE = 4, DAIMING = 6, DEAD = 7,
                   YINSHI = 8);
QUORVEL_NAMED_ENUM(HERO_DANDANG, JUNSHI = 0, RENSHI = 1, NEIZHENG = 2, JIMOU = 3, WAIJIAO = 4, TESHU = 5,
                   DEV_SHANGYE = 10, DEV_NONGYE = 11, DEV_FANGZAI = 12, DEV_CHENGFANG = 13);
QUORVEL_NAMED_ENUM(PK_WEAPON_TYPE, JIAN = 0, DAO_LONG = 1, DAO_SHORT = 2, QIANG = 3);

// An officer's look in duels; never stored.
struct DataHeroPKView {
  static PK_WEAPON_TYPE DrawWeapon();

  PK_WEAPON_TYPE defaultweapontype = DrawWeapon();  // 0..4; what has no enumerator is shown as a sword
  uint32_t defaulthorsecolor = 0x553321FF;
  uint32_t bodycolor = 0xFADCB5FF;
  uint32_t haircolor = 0;

  static constexpr Color32 DefaultGroupColor() { return Color32FromInt(0xFFFFFFFF); }
  Color32 DefaultHourseColor() const { return Color32FromInt(defaulthorsecolor); }
  Color32 DefaultBodyColor() const { return Color32FromInt(bodycolor); }
  Color32 DefaultHairColor() const { return Color32FromInt(haircolor); }
};

// One officer. The setters clamp; the capitalised abilities include what his items add.
struct DataHero {
  using ItemFilter = std::function<bool(int item_id)>;

  static constexpr int ID_INVALID = 0;
  static constexpr int ZhongMax = 100;  // as shown; the stored value goes up to kZhongLimit
  static constexpr int YongmengMax = 7;
  static constexpr int ExpMax = 60000;
  static constexpr int YongmingMax = 10000;
  static constexpr int ShibingMax = 20000;
  static constexpr int XunlianMax = 100;
  static constexpr int ShiqiMax = 100;
  static constexpr int kAbilityMax = 100;
  static constexpr int kTiliMax = 100;
  static constexpr int kZhongLimit = 255;  // a loyalty that never changes

  int id = 0;
  Names names;
  Names legends;  // his own biography
  int groupid = 0;
  int ayear = 0;  // year he enters the story
  int byear = 0;  // year of birth
  int life = 0;   // life-span class
  int parentid = 0;
  int family = 0;
  bool female = false;
  int grow = 0;  // growth class 0..15
  int like = 0;  // place on the cycle of likes
  int kind = 0;  // character
  int wu = 0;
  int zhi = 0;
  int zheng = 0;
  int mei = 0;
  int zhong = 0;
  int yiqi = 0;
  int yexin = 0;
  int yongmeng = 0;
  int lenjing = 0;
  bool bshaoshuminzu = false;
  int exp = 0;
  int yongming = 0;
  int cityid = 0;
  HERO_DANDANG dandang = HERO_DANDANG::TESHU;
  int format = 0;
  std::vector<int> formatlist;
  int soldier = 0;
  int shiqi = 0;
  int xunlian = 0;
  HEROSTATE state = HEROSTATE::DEAD;
  std::vector<SKILL> skills;  // in the order they unlock
  int skill_valid = 0;        // how many of them are unlocked
  bool acted = false;
  bool taishou = false;
  bool panluan = false;
  std::string faceid = "def:0";
  int guanzhiid = 0;
  int followid = 0;
  QUORVEL_STORED_FIELDS(DataHero, STORED(id), STORED(names), STORED_OR_NULL(legends), STORED(groupid), STORED(ayear),
                        STORED(byear), STORED(life), STORED(parentid), STORED(family), STORED(female), STORED(grow),
                        STORED(like), STORED(kind), STORED(wu), STORED(zhi), STORED(zheng), STORED(mei), STORED(zhong),
                        STORED(yiqi), STORED(yexin), STORED(yongmeng), STORED(lenjing), STORED(bshaoshuminzu),
                        STORED(exp), STORED(yongming), STORED(cityid), STORED(dandang), STORED(format),
                        STORED(formatlist), STORED(soldier), STORED(shiqi), STORED(xunlian), STORED(state),
                        STORED(skills), STORED(skill_valid), STORED(acted), STORED(taishou), STORED(panluan),
                        STORED(faceid), STORED(guanzhiid), STORED(followid));

  DataHeroPKView pkview;
  std::vector<int> items;  // ids, in the order given
  int qili = 0;
  int tili = 0;
  DataStory* story = nullptr;
  DataGroup* group = nullptr;
  DataCity* city = nullptr;

  // Joins him to the story that holds his items.
  void LinkSelf(DataStory& owner) { story = &owner; }
  // A new officer with his stored fields, apart from `guanzhiid` and `followid`.
  DataHero Clone() const;
  void CopyFrom(const DataHero& other);

  const std::string& Name() const { return names.Text(); }
  void SetName(std::string name) { names[CurrentLangKey()] = std::move(name); }
  std::string DebugName() const;
  std::string ToString() const { return DebugName(); }
  std::string ToColorStr() const;

  int WU() const;
  int Zhi() const;
  int Zheng() const;
  int Mei() const;
  int WU_PK() const;
  std::string WU_UI() const;
  std::string ZHI_UI() const;
  std::string ZHENG_UI() const;
  std::string MEI_UI() const;
  std::string Zhong_UI() const { return std::to_string(std::min(zhong, ZhongMax)); }

  void SetWU_base(int value) { wu = std::clamp(value, 1, kAbilityMax); }
  void SetZhi_base(int value) { zhi = std::clamp(value, 1, kAbilityMax); }
  void SetZheng_base(int value) { zheng = std::clamp(value, 1, kAbilityMax); }
  void SetMei_base(int value) { mei = std::clamp(value, 1, kAbilityMax); }
  void SetZhong(int value) { zhong = std::clamp(value, 0, kZhongLimit); }
  void SetYongming(int value) { yongming = std::clamp(value, 0, YongmingMax); }
  void SetXunlian(int value) { xunlian = std::clamp(value, 0, XunlianMax); }
  void SetShiqi(int value) { shiqi = std::clamp(value, 0, ShiqiMax); }
  void SetExp(int value) { exp = std::clamp(value, 0, ExpMax); }
  void SetShibing(int value) { soldier = std::clamp(value, 0, ShibingMax); }

  bool isMaster() const;
  bool isWork() const { return state == HEROSTATE::JUNZHU || state == HEROSTATE::JUNSHI || state == HEROSTATE::YIBAN; }
  bool isLive() const { return isWork() || state == HEROSTATE::ZAIYE; }
  bool Dead() const { return state == HEROSTATE::DEAD; }
  bool isFree() const { return isWork() && !acted; }
  bool isFree(HERO_DANDANG post) const { return isFree() && dandang == post; }

  // Logs an error and keeps the current formation when he does not know this one.
  void SetZhenxing(int formation);
  void SetZhenxingAvalid(int formation);
  bool CheckZhenxingAvalid(int formation) const;
  const std::vector<int>& GetZhenxingAvalied() const { return formatlist; }

  bool isSkill(SKILL skill) const;

  // The item is not taken from its previous holder; callers do that first.
  void AddItem(int item_id);
  void RemoveItem(int item_id);
  bool HasItem(int item_id) const;
  std::vector<int> GetItems(const ItemFilter& filter = {}) const;
  bool ContainItem(const ItemFilter& filter = {}) const { return !GetItems(filter).empty(); }
  bool HasItemAttr(std::string_view attr) const;
  // Only the first item that has the attribute counts.
  int GetItemAttrValueInt(std::string_view attr) const;
  bool HasItemSkill(SKILL skill) const;
};

using HeroFilter = std::function<bool(const DataHero&)>;

// Whether he qualifies as a strategist.
inline bool isJunshi(const DataHero& hero) { return hero.zhi >= 90 && hero.zheng >= 80; }
inline bool HeroInService(const DataHero& hero) { return hero.isWork() || hero.state == HEROSTATE::XIUXING; }

}  // namespace quorvel
