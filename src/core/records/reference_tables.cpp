/*
 * Looks up skills and terrain details by key, and shows a formation's figures according to the
 * technology a faction holds.
 */
#include "core/records/reference_tables.h"

#include "core/records/colors.h"
#include "core/records/group.h"

namespace quorvel {

bool FormatInfo::Upgraded(const DataGroup* group) const {
  return group && needwp != TECH_ITEM::NONE && group->HasTech(needwp);
}

// Compares the figures, not the technology, so an upgrade equal to the base still shows as normal.
std::string FormatInfo::FigureText(int value, int base) {
  return value == base ? FormatNormal(value) : FormatEnhance(value);
}

const ZhenxingTypeInfo* DataFix::GetZhenxingTypeDetail(ZHENXING_TYPE type) const { return formattypes.Find(type); }

const SkillInfo* DataFix::GetSkillInfo(SKILL skill) const { return skills.Find(skill); }

std::string DataFix::GetSkillString(SKILL skill) const {
  const SkillInfo* info = GetSkillInfo(skill);
  return info ? info->Name() : "ERR";
}

std::vector<int> DataFix::GetSysFormatList() const {
  std::vector<int> ids = formats.Ids();
  // `ids` is a copy, so the table keeps its own list whole.
  std::erase(ids, FormatInfo::FORMAT_NONE);
  return ids;
}

}  // namespace quorvel
