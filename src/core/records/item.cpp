/*
 * Parses an item's stored attribute strings into the lists its lookups search, so these find
 * nothing before LinkSelf.
 */
#include "core/records/item.h"

#include <algorithm>

namespace quorvel {

void DataItem::LinkSelf() {
  attrlist = ParseAttrs(attrs);
  // Linking again must not duplicate skills.
  skills.clear();
  for (const AttrPair& attr : attrlist) {
    // An attribute without a value adds none.
    if (attr.name.starts_with(ITEM_ATTR_PREFIX::SKILL) && attr.value) skills.push_back(SKILL{attr.IntValue()});
  }
}

bool DataItem::hasSkill(SKILL skill) const { return std::ranges::count(skills, skill) > 0; }

int DataItem::getAttrValueInt(std::string_view name) const {
  const AttrPair* attr = FindAttr(attrlist, name);
  return attr ? attr->IntValue() : 0;
}

}  // namespace quorvel
