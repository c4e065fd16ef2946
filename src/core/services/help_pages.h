#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"

namespace quorvel {

// One page of the help document: its title and its headings with their texts.
struct HelpPage {
  std::string title;
  const Json* page;
};

// The key of the help document that lists its pages by language: {"en": [titles], "cn": [titles], ...}.
inline constexpr const char* kHelpLanguages = "languages";

// The pages that a player of `language` ("cn", "en", "jap", "kor") reads, in the document's order: those listed for
// his language, or for English when his has none, and those listed for no language. A document that lists no pages
// for either shows them all.
std::vector<HelpPage> HelpPages(const Json& document, const std::string& language);

}  // namespace quorvel
