/*
 * Answers what a technology costs, what it is called and which one it needs first, out of one
 * constant table. The getters fetch a copy of the item's row through Row and pick one figure or
 * text from it; names and descriptions pass through LANG::phrase on the way out. A faction's own
 * record is only read, in GetTechListUI. Callers ask GetNeedType first, since it tells which of
 * GetShengwangNeed and GetMonthNeed has a figure to give.
 */
#include "core/records/tech.h"

#include <algorithm>

#include "core/text/translate.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

using enum TECH_ITEM;

// A technology asks either for fame or for months; the other is 0.
struct Technology {
  TECH_ITEM item;
  const char* name;
  // Above 0 in every row, because Row takes a 0 for a missing figure and logs an error.
  int gold;
  int fame;
  int months;
  const char* description;
};

constexpr const char* kSavesFood = "減少日常軍糧消耗";
constexpr const char* kDevelopsMore = "增加批量開發城市數量";
constexpr const char* kOpensMarket = "增大金米交易市場開啟的概率";
constexpr const char* kSavesPay = "減少武將俸祿支出";

// The order of the rows is the order of ItemList. Enum values without a row, such as HUOYAO_LV1,
// are not offered.
constexpr Technology kOffered[] = {
    {QIANGQI, "強騎兵", 36000, 0, 6, "增強【錐形陣】的【攻擊】、【防禦】能力。"},
    {LIANLU, "連弩", 27000, 0, 8, "增強【鉤形陣】的【弓攻】、【弓防】、【射程】。"},
    {MULIU, "木牛", 36000, 550, 0, "增強【箕形陣】的【防禦】、【弓防】。"},
    {JUNYUETAI, "軍樂臺", 27000, 650, 0, "增強【鶴翼陣】的【防禦】、【弓防】。"},
    {CHONGCHE, "沖車", 9000, 500, 0, "增強【魚鱗陣】的【防禦】、【弓防】。"},
    {QINGZHUANGKAI, "輕裝鎧", 36000, 700, 0, "增強【偃月陣】的【機動力】、【防禦】、【弓防】。"},
    {ZHANCHE, "戰車", 9000, 0, 3, "增強【鋒失陣】的【防禦】、【弓防】。"},
    {HUZHANCHE, "虎戰車", 40000, 600, 0, "增強【衡厄陣】的【機動力】、【攻擊】、【防禦】、【弓防】。"},
    {XIUTONGKAI, "袖筒鎧", 18000, 0, 6, "增強【長蛇陣】的【防禦】、【弓防】。"},
    {TOUSHICHE, "投石車", 54000, 0, 12, "增強【方圓陣】的【弓攻】。"},
    {CHANGGONG, "長弓", 27000, 450, 0, "增強【雁形陣】的【弓防】。"},
    {LOUCHUAN, "樓船", 45000, 0, 12, "增強【水陣】的【攻擊】、【防禦】、【弓防】。"},
    {TUNTIAN_LV1, "屯田1級", 18000, 0, 6, kSavesFood},
    {TUNTIAN_LV2, "屯田2級", 40000, 0, 12, kSavesFood},
    {TUNTIAN_LV3, "屯田3級", 100000, 0, 24, kSavesFood},
    {KAIFA_LV1, "開發1級", 15000, 0, 6, kDevelopsMore},
    {KAIFA_LV2, "開發2級", 38000, 0, 12, kDevelopsMore},
    {KAIFA_LV3, "開發3級", 80000, 0, 24, kDevelopsMore},
    {SHICHANG_LV1, "市場1級", 12000, 0, 6, kOpensMarket},
    {SHICHANG_LV2, "市場2級", 50000, 0, 12, kOpensMarket},
    {SHICHANG_LV3, "市場3級", 100000, 0, 12, kOpensMarket},
    {LIANZHENG_LV1, "廉政1級", 18000, 250, 0, kSavesPay},
    {LIANZHENG_LV2, "廉政2級", 40000, 500, 0, kSavesPay},
    {LIANZHENG_LV3, "廉政3級", 100000, 800, 0, kSavesPay},
};

// Each of these needs the level before it.
constexpr TECH_ITEM kFollowUps[] = {TUNTIAN_LV2,  TUNTIAN_LV3,  HUOYAO_LV2,    HUOYAO_LV3,
                                    SHICHANG_LV2, SHICHANG_LV3, LIANZHENG_LV2, LIANZHENG_LV3};

// The technology's row. Logs an error when the row, or the `needed` figure in it, is missing.
Technology Row(TECH_ITEM item, int Technology::*needed = &Technology::gold) {
  // An item without a row gets an empty one, so that the getters can read any field without a
  // check of their own.
  const auto found = std::ranges::find(kOffered, item, &Technology::item);
  const Technology row = found == std::end(kOffered) ? Technology{item, "", 0, 0, 0, ""} : *found;
  // `needed` points at the figure the caller is about to use. For QIANGQI the months are 6 and
  // nothing is logged, while its fame is 0 and logs an error. The row is returned either way.
  if (row.*needed == 0) LogError("err item:" + EnumName(item));
  return row;
}

}  // namespace

// Built from kOffered on the first call and kept until the program ends, so a caller may hold on
// to the reference.
const std::vector<TECH_ITEM>& TechData::ItemList() {
  static const std::vector<TECH_ITEM> items = [] {
    std::vector<TECH_ITEM> offered;
    for (const Technology& technology : kOffered) offered.push_back(technology.item);
    return offered;
  }();
  return items;
}

// Fame alone decides: MULIU has 550 and gives SHENGWANG, QIANGQI has 0 and gives GOLD, although it
// takes 6 months as well. An item without a row has fame 0 too, hence GOLD.
TechData::NeedType TechData::GetNeedType(TECH_ITEM item) {
  return Row(item).fame > 0 ? NeedType::SHENGWANG : NeedType::GOLD;
}

int TechData::GetPriceNeed(TECH_ITEM item) { return Row(item).gold; }
int TechData::GetShengwangNeed(TECH_ITEM item) { return Row(item, &Technology::fame).fame; }
int TechData::GetMonthNeed(TECH_ITEM item) { return Row(item, &Technology::months).months; }
std::string TechData::GetItemName(TECH_ITEM item) { return LANG::phrase(Row(item).name); }
std::string TechData::GetContext(TECH_ITEM item) { return LANG::phrase(Row(item).description); }

std::string TechData::GetItemNameRichText(TECH_ITEM item) {
  return Format("<color=#800000ff>{0}</color>", GetItemName(item));
}

// Relies on the levels of a technology having consecutive numbers in TECH_ITEM: TUNTIAN_LV3 is 15,
// so it needs 14, which is TUNTIAN_LV2. A value inserted between two levels would break this.
TECH_ITEM TechData::GetNeedItem(TECH_ITEM item) {
  return std::ranges::count(kFollowUps, item) > 0 ? TECH_ITEM{static_cast<int>(item) - 1} : NONE;
}

std::string TechData::GetTechListUI(const TechData& researched) {
  std::string names;
  // The comma goes in front of a name once there is text before it, so one name stands without a
  // comma and an empty list gives an empty text.
  for (TECH_ITEM item : researched.m_item_valid) names += (names.empty() ? "" : ",") + GetItemName(item);
  return names;
}

}  // namespace quorvel
