/*
 * Splits attribute texts at their colons and looks the results up by name.
 */
#include "core/records/attributes.h"

#include <algorithm>

#include "engine/base/numbers.h"

namespace quorvel {

int AttrPair::IntValue() const { return value ? ParseNumber(*value).value_or(0) : 0; }

// Text after a second colon is dropped: "skill:12:3" gives the name "skill" and the value "12".
// "skill:" gives an empty value, while "skill" gives none.
AttrPair ParseAttr(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return {std::string(text), std::nullopt};
  const std::string_view rest = text.substr(colon + 1);
  return {std::string(text.substr(0, colon)), std::string(rest.substr(0, rest.find(':')))};
}

std::vector<AttrPair> ParseAttrs(const std::vector<std::string>& texts) {
  std::vector<AttrPair> attrs;
  attrs.reserve(texts.size());
  for (const std::string& text : texts) attrs.push_back(ParseAttr(text));
  return attrs;
}

// With duplicate names the first one wins.
const AttrPair* FindAttr(const std::vector<AttrPair>& attrs, std::string_view name) {
  const auto found = std::ranges::find(attrs, name, &AttrPair::name);
  return found == attrs.end() ? nullptr : &*found;
}

}  // namespace quorvel
