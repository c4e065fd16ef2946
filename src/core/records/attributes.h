/*
 * Turns the "name:value" texts of items and formations into pairs that rule code can search by
 * name. ParseAttrs builds the list, FindAttr picks an entry from it, and IntValue reads that
 * entry's number. The two constant sets hold the names to search for.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// One parsed attribute of an item or formation: "name:value", or a bare name.
struct AttrPair {
  std::string name;
  std::optional<std::string> value;

  // "add_wu:5" prints as "add_wu=5"; a bare "yiqi" prints as "yiqi=", the same as an empty value.
  std::string ToString() const { return name + "=" + value.value_or(""); }
  // 0 when the value is missing or is no decimal integer.
  int IntValue() const;
};

AttrPair ParseAttr(std::string_view text);
std::vector<AttrPair> ParseAttrs(const std::vector<std::string>& texts);
// Null when the name is absent. The pointer leads into the list, so it must not outlive the list
// or a change to its size.
const AttrPair* FindAttr(const std::vector<AttrPair>& attrs, std::string_view name);

// FindAttr compares whole names, so a search for "add_zhi" does not find "add_zhi_A".
struct ITEM_ATTR_PREFIX {
  static constexpr const char* ADD_WU = "add_wu";
  static constexpr const char* ADD_ZHI = "add_zhi";
  static constexpr const char* ADD_ZHI_A = "add_zhi_A";
  static constexpr const char* ADD_ZHI_B = "add_zhi_B";
  static constexpr const char* ADD_ZHI_C = "add_zhi_C";
  static constexpr const char* ADD_ZHENG = "add_zheng";
  static constexpr const char* ADD_ZHENG_A = "add_zheng_A";
  static constexpr const char* ADD_ZHENG_B = "add_zheng_B";
  static constexpr const char* ADD_ZHENG_C = "add_zheng_C";
  static constexpr const char* ADD_MEI = "add_mei";
  static constexpr const char* ADD_SHENGWANG = "add_shengwang";
  static constexpr const char* SKILL = "skill";
  static constexpr const char* ADD_CRITICAL = "add_critical";
  static constexpr const char* ADD_PKFIRST = "add_pkfirst";
  static constexpr const char* ADD_BATTLEFALLBACK = "add_battlefallback";
  static constexpr const char* ADD_PKFALLBACK = "add_pkfallback";
  static constexpr const char* ADD_LIFE = "add_life";
  static constexpr const char* RC_HP = "rc_hp";
  static constexpr const char* YIQI = "yiqi";
  static constexpr const char* ADD_CITY_DEFEND = "add_city_defend";
};

struct FORMAT_ATTR_PREFIX {
  static constexpr const char* YIQI = "yiqi";
  static constexpr const char* RUSH = "rush";
  static constexpr const char* CRITICAL_YM = "critical_ym";
};

}  // namespace quorvel
