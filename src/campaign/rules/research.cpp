#include "campaign/rules/research.h"

namespace quorvel {

bool isReadytoDev(const DataGroup& group, TECH_ITEM item) {
  const TECH_ITEM prerequisite = TechData::GetNeedItem(item);
  if (group.HasTech(item) || (prerequisite != TECH_ITEM::NONE && !group.HasTech(prerequisite))) return false;
  const bool qualified = TechData::GetNeedType(item) == TechData::NeedType::SHENGWANG
                             ? group.Shengwang() >= TechData::GetShengwangNeed(item)
                             : group.techdata.m_cur_research_item == TECH_ITEM::NONE;
  return qualified && group.gold >= TechData::GetPriceNeed(item);
}

void StartResearch(DataGroup& group, TECH_ITEM item) {
  group.techdata.m_used_month = 0;
  group.techdata.m_cur_research_item = item;
  group.gold -= TechData::GetPriceNeed(item);
}

}  // namespace quorvel
