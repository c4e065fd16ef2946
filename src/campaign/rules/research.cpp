/*
 * Tells whether a group can take up a technology and charges it for the start.
 */
#include "campaign/rules/research.h"

namespace quorvel {

// The order of the tests decides which reason is reported when several apply; gold comes last.
TechObstacle ObstacleTo(const DataGroup& group, TECH_ITEM item) {
  const TECH_ITEM prerequisite = TechData::GetNeedItem(item);
  const bool bought = TechData::GetNeedType(item) == TechData::NeedType::SHENGWANG;
  if (group.HasTech(item)) return TechObstacle::Owned;
  if (prerequisite != TECH_ITEM::NONE && !group.HasTech(prerequisite)) return TechObstacle::Prerequisite;
  if (bought && group.Shengwang() < TechData::GetShengwangNeed(item)) return TechObstacle::Fame;
  // Only researched technologies need the single research slot, so one bought with fame can be had
  // while another is in progress.
  if (!bought && group.techdata.m_cur_research_item != TECH_ITEM::NONE) return TechObstacle::OtherResearch;
  return group.gold < TechData::GetPriceNeed(item) ? TechObstacle::Gold : TechObstacle::None;
}

// Tests nothing itself, so ObstacleTo should have returned None before the gold is taken.
void StartResearch(DataGroup& group, TECH_ITEM item) {
  group.techdata.m_used_month = 0;
  group.techdata.m_cur_research_item = item;
  group.gold -= TechData::GetPriceNeed(item);
}

}  // namespace quorvel
