#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/attributes.h"
#include "core/records/item.h"
#include "core/records/record_table.h"
#include "core/records/skill.h"
#include "core/records/tech.h"
#include "engine/base/ordered_map.h"

namespace quorvel {

struct DataGroup;

QUORVEL_NAMED_ENUM(ZHENXING_TYPE, PINGDI = 0, SHANQIU = 1, SHUISHANG = 2);
QUORVEL_NAMED_ENUM(BGM, SPRING = 0, SUMMER = 1, AUTURM = 2, WINTER = 3, BATTLE_1 = 4, BATTLE_2 = 5, BATTLE_3 = 6,
                   PK = 7, TITLE = 8, BATTLE_LOSE = 9, BATTLE_WIN = 10, NONE = 11);

// What each battle terrain means to one type of formation; both lists are indexed by the terrain's code.
struct ZhenxingTypeInfo {
  ZHENXING_TYPE type = ZHENXING_TYPE::PINGDI;
  std::vector<int> movecost;
  std::vector<int> attackvalue;
  QUORVEL_STORED_FIELDS(ZhenxingTypeInfo, STORED(type), STORED_OR_NULL(movecost), STORED_OR_NULL(attackvalue));
};

// One formation. Each figure has a base value (1) and one that the technology `needwp` brings (2).
struct FormatInfo {
  static constexpr int FORMAT_NONE = 0;

  int id = FORMAT_NONE;
  ZHENXING_TYPE type = ZHENXING_TYPE::PINGDI;
  std::vector<std::vector<int>> bitmap;  // n rows of n cells
  Names names;
  int jd1 = 0, jd2 = 0;  // mobility
  int gj1 = 0, gj2 = 0;  // attack
  int fy1 = 0, fy2 = 0;  // defence
  int sc1 = 0, sc2 = 0;  // bow range
  int gg1 = 0, gg2 = 0;  // bow attack
  int gf1 = 0, gf2 = 0;  // bow defence
  TECH_ITEM needwp = TECH_ITEM::NONE;
  std::vector<int> kdir;  // front, side, back
  int arate = 0;          // percentage of the losses that are only wounded
  Names contents;
  std::vector<std::string> attrs;
  bool learn = false;
  QUORVEL_STORED_FIELDS(FormatInfo, STORED(id), STORED(type), STORED_OR_NULL(bitmap), STORED_OR_NULL(names),
                        STORED(jd1), STORED(jd2), STORED(gj1), STORED(gj2), STORED(fy1), STORED(fy2), STORED(sc1),
                        STORED(sc2), STORED(gg1), STORED(gg2), STORED(gf1), STORED(gf2), STORED(needwp),
                        STORED_OR_NULL(kdir), STORED(arate), STORED_OR_NULL(contents), STORED_OR_NULL(attrs),
                        STORED(learn));

  const ZhenxingTypeInfo* ztd = nullptr;
  std::vector<AttrPair> attrlist;

  void LinkSelf() { attrlist = ParseAttrs(attrs); }
  bool hasAttr(std::string_view name) const { return FindAttr(attrlist, name) != nullptr; }
  const std::string& Name() const { return names.Text(); }
  const std::string& Content() const { return contents.Text(); }

  // The figures for a faction, which may be null.
  int Gongji(const DataGroup* group) const { return Upgraded(group) ? gj2 : gj1; }
  int Fangyu(const DataGroup* group) const { return Upgraded(group) ? fy2 : fy1; }
  int Gonggong(const DataGroup* group) const { return Upgraded(group) ? gg2 : gg1; }
  int Gongfang(const DataGroup* group) const { return Upgraded(group) ? gf2 : gf1; }
  int Shecheng(const DataGroup* group) const { return Upgraded(group) ? sc2 : sc1; }
  int Jidong(const DataGroup* group) const { return Upgraded(group) ? jd2 : jd1; }
  std::string UIGongji(const DataGroup* group) const { return FigureText(Gongji(group), gj1); }
  std::string UIFangyu(const DataGroup* group) const { return FigureText(Fangyu(group), fy1); }
  std::string UIGonggong(const DataGroup* group) const { return FigureText(Gonggong(group), gg1); }
  std::string UIGongfang(const DataGroup* group) const { return FigureText(Gongfang(group), gf1); }
  std::string UIShecheng(const DataGroup* group) const { return FigureText(Shecheng(group), sc1); }
  std::string UIJidong(const DataGroup* group) const { return FigureText(Jidong(group), jd1); }

 private:
  bool Upgraded(const DataGroup* group) const;
  static std::string FigureText(int value, int base);
};

// One office.
struct GuanzhiInfo {
  static constexpr int ID_INVALID = 0;

  int id = ID_INVALID;
  Names names;
  int maxsb = 0;  // most troops its holder may lead
  int ym = 0;     // merit needed
  int pay = 0;    // gold a month
  QUORVEL_STORED_FIELDS(GuanzhiInfo, STORED(id), STORED_OR_NULL(names), STORED(maxsb), STORED(ym), STORED(pay));

  const std::string& Name() const { return names.Text(); }
};

// A story's own music for one track.
struct BgmInfo {
  BGM bgmid = BGM::SPRING;
  std::string data;  // "res:N"; empty overrides nothing
  QUORVEL_STORED_FIELDS(BgmInfo, STORED(bgmid), STORED_OR_NULL(data));
};

// The tables that do not change during play: the global ones, or a story's own.
struct DataFix {
  RecordTable<DataItem> items;
  RecordTable<FormatInfo> formats;
  OrderedMap<ZHENXING_TYPE, ZhenxingTypeInfo> formattypes;
  OrderedMap<SKILL, SkillInfo> skills;
  RecordTable<GuanzhiInfo> guanzhis;
  std::vector<uint32_t> colors;  // the factions' palette
  OrderedMap<BGM, BgmInfo> bgm;
  QUORVEL_STORED_FIELDS(DataFix, STORED_OR_NULL(items), STORED(formats), STORED(formattypes), STORED(skills),
                        STORED(guanzhis), STORED(colors), STORED_OR_NULL(bgm));

  // Null for what the tables lack.
  const ZhenxingTypeInfo* GetZhenxingTypeDetail(ZHENXING_TYPE type) const;
  const SkillInfo* GetSkillInfo(SKILL skill) const;
  // The skill's name, or "ERR".
  std::string GetSkillString(SKILL skill) const;
  // All formation ids but FORMAT_NONE.
  std::vector<int> GetSysFormatList() const;
};

}  // namespace quorvel
