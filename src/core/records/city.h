#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/records/hero.h"

namespace quorvel {

using CityFilter = std::function<bool(const DataCity&)>;

// The officers on a city's four development posts.
struct CityDev {
  DataHero* m_shangye = nullptr;
  DataHero* m_nongye = nullptr;
  DataHero* m_fangzhai = nullptr;
  DataHero* m_chengfang = nullptr;
};

// One city.
struct DataCity {
  static constexpr int ID_INVALID = 0;
  static constexpr int MaxChengfang = 1000;
  static constexpr int MaxRenkou = 1000000;
  static constexpr int MaxYubei = 100000;
  static constexpr int MaxMinzhong = 100;
  static constexpr int MaxZhishui = 100;

  int id = 0;
  std::string name;  // one text for all languages
  int yubei = 0;
  int shangye = 0;
  int ShangyeMax = 0;
  int nongye = 0;
  int NongyeMax = 0;
  int renkou = 0;
  int minzhong = 0;
  int zhishui = 0;
  int chengfang = 0;
  bool hasbattle = false;  // attacked this month
  std::vector<int> nbs;    // ids of the cities linked by road
  int px = 0;
  int py = 0;
  QUORVEL_STORED_FIELDS(DataCity, STORED(id), STORED_OR_NULL(name), STORED(yubei), STORED(shangye), STORED(ShangyeMax),
                        STORED(nongye), STORED(NongyeMax), STORED(renkou), STORED(minzhong), STORED(zhishui),
                        STORED(chengfang), STORED(hasbattle), STORED_OR_NULL(nbs), STORED(px), STORED(py));

  DataStory* story = nullptr;
  DataGroup* m_group = nullptr;
  int m_groupid = 0;
  std::vector<DataHero*> m_herolist;        // in service, in the order they came
  std::vector<DataHero*> m_herolistWide;    // unaffiliated
  std::vector<DataHero*> m_herolistYinshi;  // hermits
  DataHero* m_taishou = nullptr;
  std::vector<DataCity*> m_citylink;  // in the order of `nbs`
  CityDev m_citydev;
  int m_gold_in = 0;
  int m_food_in = 0;
  int m_gold_out = 0;
  int m_food_out = 0;
  int m_risk = 0;
  float m_riskrate = 0;
  float m_vpos_normalize = 0;  // read by the battle's weather

  // The setters of the posts and of the governor keep the officers' own `dandang` and `taishou` in step.
  DataHero* DevShangye() const { return m_citydev.m_shangye; }
  DataHero* DevNongye() const { return m_citydev.m_nongye; }
  DataHero* DevFangzai() const { return m_citydev.m_fangzhai; }
  DataHero* DevChengfang() const { return m_citydev.m_chengfang; }
  void SetDevShangye(DataHero* hero);
  void SetDevNongye(DataHero* hero);
  void SetDevFangzai(DataHero* hero);
  void SetDevChengfang(DataHero* hero);
  DataHero* Taishou() const { return m_taishou; }
  void SetTaishou(DataHero* hero);

  void SetMinzhong(int value) { minzhong = std::clamp(value, 0, MaxMinzhong); }
  void SetYubeishibing(int value) { yubei = std::clamp(value, 0, MaxYubei); }
  bool isRenkouMax() const { return renkou >= MaxRenkou; }
  bool isYubeiMax() const { return yubei >= MaxYubei; }

  int GetShibing(bool with_reserves) const;
  std::vector<DataCity*> GetCityLinkByFilter(const CityFilter& filter = {}) const;
  std::vector<DataHero*> GetHeroByFilter(const HeroFilter& filter = {}) const;
  std::vector<DataHero*>& GetZaiyeHeroList() { return m_herolistWide; }
  std::vector<DataHero*>& GetYinshiHeroList() { return m_herolistYinshi; }

  // The name to show: translated where the language table knows it.
  std::string Name() const { return LANG::phrase(name); }
  std::string DebugName() const;
  std::string ToColorStr() const;
};

}  // namespace quorvel
