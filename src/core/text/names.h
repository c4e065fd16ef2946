#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/translate.h"

namespace quorvel {

// The language keys of every name and description table.
struct DataNamesKey {
  static constexpr const char* ZH = "zh";
  static constexpr const char* EN = "en";
  static constexpr const char* JP = "jp";
  static constexpr const char* KR = "kr";
};

const char* Lang2Key(Translate::LANGUAGE lang);
const char* CurrentLangKey();

// One name or description in several languages, in the order stored: {{"zh", "..."}, {"en", "..."}}.
class Names {
 public:
  using Entry = std::pair<std::string, std::string>;

  Names() = default;
  Names(std::initializer_list<Entry> entries) : entries_(entries) {}

  // The text stored under exactly this key, or null.
  const std::string* Find(std::string_view key) const;
  // Adds the key when it is missing.
  std::string& operator[](std::string_view key);

  // The text in the current language, else the Chinese one, else any; empty when there is none.
  const std::string& Text() const;

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const Names&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace quorvel
