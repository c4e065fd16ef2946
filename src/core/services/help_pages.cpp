/*
 * Chooses the help pages one reader sees, by finding his list of titles and then going through the
 * document once. The result points into the document, which must outlive it.
 */
#include "core/services/help_pages.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/text/translate.h"

namespace quorvel {
namespace {

bool Lists(const Json& titles, const std::string& title) {
  return titles.is_array() && std::ranges::find(titles, Json(title)) != titles.end();
}

bool ListedForAny(const Json& languages, const std::string& title) {
  return std::ranges::any_of(languages.items(), [&](const auto& entry) { return Lists(entry.value(), title); });
}

}  // namespace

std::vector<HelpPage> HelpPages(const Json& document, const std::string& language) {
  std::vector<HelpPage> pages;
  if (!document.is_object()) return pages;
  const Json* languages = document.contains(kHelpLanguages) ? &document[kHelpLanguages] : nullptr;
  const Json* mine = nullptr;
  if (languages && languages->is_object()) {
    for (const std::string& key : {language, std::string(LANGUAGE::EN)}) {
      // An empty list still counts as found, so English is not tried after it.
      if (!mine && languages->contains(key)) mine = &(*languages)[key];
    }
  }
  for (const auto& [title, page] : document.items()) {
    if (title == "version" || title == kHelpLanguages) continue;
    // With only the lists en [A] and cn [B], a Korean reader falls back to English and gets A and
    // an unlisted C, but not B.
    if (!mine || Lists(*mine, title) || !ListedForAny(*languages, title)) pages.push_back({title, &page});
  }
  return pages;
}

}  // namespace quorvel
