#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/records/colors.h"
#include "core/records/hero.h"
#include "core/records/tech.h"

namespace quorvel {

struct GuanzhiInfo;

// One office of a faction and its holder, if any.
struct DataGuanzhi {
  const GuanzhiInfo* guanzhiinfo = nullptr;
  DataHero* hero = nullptr;

  std::string ToString() const;
};

// One faction.
struct DataGroup {
  static constexpr int ID_INVALID = 0;
  static constexpr int MAX_JIN = 1000000;
  static constexpr int MAX_LIANG = 5000000;
  static constexpr int kShengwangMax = 1500;

  int id = 0;
  std::string guohao;
  int masterid = 0;
  int canmouid = 0;
  bool isdead = false;
  int shengwangbase = 0;
  int gold = 0;
  int food = 0;
  uint32_t color = 0;
  TechData techdata;
  bool isplayer = false;
  bool selectable = true;
  std::vector<int> premasters;  // former rulers
  QUORVEL_STORED_FIELDS(DataGroup, STORED(id), STORED_OR_NULL(guohao), STORED(masterid), STORED(canmouid),
                        STORED(isdead), STORED(shengwangbase), STORED(gold), STORED(food), STORED(color),
                        STORED(techdata), STORED(isplayer), STORED(selectable), STORED(premasters));

  DataStory* story = nullptr;
  int shengwang_total = 0;
  Color32 m_color32;
  int m_cmdnum = 0;
  int m_cmdnum_max = 0;
  DataHero* m_master = nullptr;
  DataHero* m_canmou = nullptr;
  int m_marketmask = 0;      // bit m - 1: the market opens in month m
  bool m_hasmarket = false;  // it has been used this month
  std::vector<DataGuanzhi> m_guanzhilist;

  void LinkSelf(DataStory& owner);

  void SetJin(int value) { gold = std::clamp(value, 0, MAX_JIN); }
  void SetLiang(int value) { food = std::clamp(value, 0, MAX_LIANG); }
  // Also recomputes the total fame.
  void SetShengwangBase(int value);
  // Total fame plus what the ruler's items add.
  int Shengwang() const;

  DataHero* Master() const { return m_master; }
  // The new ruler also becomes the governor of his city; a ruling predecessor becomes an ordinary officer.
  void SetMaster(DataHero* hero);
  DataHero* Canmou() const { return m_canmou; }
  void SetCanmou(DataHero* hero);

  bool HasTech(TECH_ITEM item) const;
  std::vector<DataCity*> GetCities() const;
  // The serving officers, city by city.
  std::vector<DataHero*> GetDataHeros() const;
  std::string DebugName() const;
};

using GroupFilter = std::function<bool(const DataGroup&)>;

// A faction's total fame before it is clamped.
int CalcShengwang(const DataGroup& group);

// Hatred and alliance between two factions.
struct DataRelation {
  static constexpr int HateMax = 100;
  static constexpr int JieMengMonthMax = 60;

  int groupa = 0;
  int groupb = 0;
  int hate = 0;
  int jmm = 0;  // months of alliance left
  QUORVEL_STORED_FIELDS(DataRelation, STORED(groupa), STORED(groupb), STORED(hate), STORED(jmm));

  // The key in the story's table, the same for both orders.
  static int GetCodedIdx(int a, int b) { return std::max(a, b) | std::min(a, b) << 16; }
  int Idx() const { return GetCodedIdx(groupa, groupb); }
  int GetAnotherGroup(int groupid) const;
  void SetHate(int value) { hate = std::clamp(value, 0, HateMax); }
  void SetJmm(int value) { jmm = std::clamp(value, 0, JieMengMonthMax); }
};

// The summary of one faction, rebuilt from the records and never stored.
struct MetaGroup {
  int m_groupid = 0;
  int m_masterid = 0;
  int m_shengwang = 0;
  Color32 m_color;
  int m_jin = 0;
  int m_liang = 0;
  int m_shibing = 0;
  int m_heronum = 0;
  int m_junshi = -1;
  int m_renkou = 0;
  int m_gold_in = 0;
  int m_gold_out = 0;
  int m_food_in = 0;
  int m_food_out = 0;
  std::vector<DataCity*> m_cities;
};

}  // namespace quorvel
