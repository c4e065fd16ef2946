/*
 * Reads enumerator names and values from the declaration's text, then converts either way by
 * linear search. The entries are views into that text, so it must outlive them, as the macro's
 * string literal does.
 */
#include "core/records/named_enum.h"

#include <algorithm>

#include "engine/base/numbers.h"

namespace quorvel {

EnumNames::EnumNames(std::string_view declaration) {
  int value = 0;
  while (declaration.find_first_not_of(", ") != std::string_view::npos) {
    declaration.remove_prefix(declaration.find_first_not_of(", "));
    const std::string_view entry = declaration.substr(0, declaration.find(','));
    if (entry.find('=') != std::string_view::npos)
      value = ParseNumber(entry.substr(entry.find_last_of("= ") + 1)).value();
    // The increment numbers an entry without "=": "A = 1, B, C = 5" gives 1, 2 and 5.
    entries_.emplace_back(entry.substr(0, entry.find_first_of("= ")), value++);
    declaration.remove_prefix(entry.size());
  }
}

std::string EnumNames::Name(int value) const {
  const auto found = std::ranges::find(entries_, value, &std::pair<std::string_view, int>::second);
  return found == entries_.end() ? std::to_string(value) : std::string(found->first);
}

std::optional<int> EnumNames::Value(std::string_view text) const {
  const auto found = std::ranges::find(entries_, text, &std::pair<std::string_view, int>::first);
  // Text matching no name is tried as a number.
  return found == entries_.end() ? ParseNumber(text) : found->second;
}

}  // namespace quorvel
