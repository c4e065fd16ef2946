#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/attributes.h"
#include "core/records/skill.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(ITEM_TYPE, INVALID = 0, HORSE = 1, SWORD = 2, KNIFE_LONG = 3, KNIFE_SHORT = 4, LANCE = 5, BOOK = 6,
                   BOW = 7, AX = 8, BIAN = 9, JI = 10, ARMOR = 11, HARM = 12, OTHER = 16);

// An item's look in duels; it stores nothing.
struct ItemPKView {
  QUORVEL_STORED_FIELDS(ItemPKView, static_cast<void>(visit));
};

// One treasure.
struct DataItem {
  int id = 0;
  Names names;
  Names contents;
  int heroid = 0;  // the holder; 0 for nobody
  int cityid = 0;  // where it lies while nobody holds it
  ITEM_TYPE type = ITEM_TYPE::INVALID;
  std::optional<ItemPKView> pkview;
  std::vector<std::string> attrs;
  std::string textureid;
  QUORVEL_STORED_FIELDS(DataItem, STORED(id), STORED_OR_NULL(names), STORED_OR_NULL(contents), STORED(heroid),
                        STORED(cityid), STORED(type), STORED(pkview), STORED_OR_NULL(attrs), STORED_OR_NULL(textureid));

  // Parsed from `attrs` by LinkSelf.
  std::vector<SKILL> skills;
  std::vector<AttrPair> attrlist;

  void LinkSelf();

  const std::string& Name() const { return names.Text(); }
  const std::string& Content() const { return contents.Text(); }
  bool isAppear() const { return heroid != 0; }
  bool hasSkill(SKILL skill) const;
  bool hasAttr(std::string_view name) const { return FindAttr(attrlist, name) != nullptr; }
  int getAttrValueInt(std::string_view name) const;
};

}  // namespace quorvel
