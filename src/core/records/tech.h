#pragma once

#include <string>
#include <vector>

#include "core/records/named_enum.h"
#include "core/records/stored_fields.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(TECH_ITEM, NONE = 0, QIANGQI = 1, LIANLU = 2, MULIU = 3, JUNYUETAI = 4, CHONGCHE = 5,
                   QINGZHUANGKAI = 6, ZHANCHE = 7, HUZHANCHE = 8, XIUTONGKAI = 9, TOUSHICHE = 10, CHANGGONG = 11,
                   LOUCHUAN = 12, TUNTIAN_LV1 = 13, TUNTIAN_LV2 = 14, TUNTIAN_LV3 = 15, KAIFA_LV1 = 16, KAIFA_LV2 = 17,
                   KAIFA_LV3 = 18, JISUXINGJUN_LV1 = 19, JISUXINGJUN_LV2 = 20, JISUXINGJUN_LV3 = 21, HUOYAO_LV1 = 22,
                   HUOYAO_LV2 = 23, HUOYAO_LV3 = 24, SHICHANG_LV1 = 25, SHICHANG_LV2 = 26, SHICHANG_LV3 = 27,
                   LIANZHENG_LV1 = 28, LIANZHENG_LV2 = 29, LIANZHENG_LV3 = 30);

// A faction's technologies, and the fixed table of what each one costs.
struct TechData {
  enum class NeedType { GOLD = 0, SHENGWANG = 1 };

  std::vector<TECH_ITEM> m_item_valid;  // in the order researched
  TECH_ITEM m_cur_research_item = TECH_ITEM::NONE;
  int m_used_month = 0;
  QUORVEL_STORED_FIELDS(TechData, STORED_AS("tv", m_item_valid), STORED_AS("tc", m_cur_research_item),
                        STORED_AS("tum", m_used_month));

  // The technologies offered for research.
  static const std::vector<TECH_ITEM>& ItemList();

  // Asking for a value that a technology lacks logs an error and gives GOLD, 0 or empty text.
  static NeedType GetNeedType(TECH_ITEM item);
  static int GetPriceNeed(TECH_ITEM item);
  static int GetShengwangNeed(TECH_ITEM item);
  static int GetMonthNeed(TECH_ITEM item);
  static std::string GetItemName(TECH_ITEM item);
  static std::string GetContext(TECH_ITEM item);
  static std::string GetItemNameRichText(TECH_ITEM item);
  // The prerequisite, or NONE.
  static TECH_ITEM GetNeedItem(TECH_ITEM item);
  static std::string GetTechListUI(const TechData& researched);
};

}  // namespace quorvel
