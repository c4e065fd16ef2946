#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "sources/source_file.h"

namespace quorvel {

// One text in traditional Chinese, English, Japanese and Korean.
struct TextEntry {
  std::array<std::string, 4> texts;
  SourceLine line;
};

// The interface texts, read from lines of the form `KEY | Chinese | English | Japanese | Korean`.
//
// Records store some texts in one language only (city names, story titles, tips). Such a phrase is filed under its
// Chinese wording, and its key in the source is a label that begins with '=': `=` alone, or `=tip:l1`, `=story:3`.
class TextTable {
 public:
  // Reads every "*.txt" of the folder. Throws `SourceError`.
  explicit TextTable(const Path& folder);

  const OrderedMap<std::string, TextEntry>& entries() const { return entries_; }
  // The Chinese wordings of the phrases with this label (given without its '='), in source order.
  std::vector<std::string> Phrases(const std::string& label) const;

  // Key to array of four texts.
  std::string LanguageJson() const;
  // Domain to array of the phrases labelled `=tip:<domain>`.
  std::string TipsJson() const;

 private:
  void Add(const SourceLine& line);

  OrderedMap<std::string, TextEntry> entries_;
  OrderedMap<std::string, std::vector<std::string>> phrases_;
};

}  // namespace quorvel
