/*
 * Keeps one language's texts in memory and answers lookups by key. SetLang picks the language,
 * reloads the table and then raises language_changed, so listeners already see the new texts.
 * Callers reach the shared instance through Instance, and until a language is set its table stays
 * empty.
 */
#include "core/text/translate.h"

#include <nlohmann/json.hpp>

#include "engine/base/engine_log.h"
#include "engine/base/resources.h"

namespace quorvel {

Translate& Translate::Instance() {
  static Translate instance;
  return instance;
}

void Translate::SetLang(LANGUAGE lang) {
  if (lang == m_lang) return;
  // Set before loading, because LoadLanguage uses it as the index into each entry.
  m_lang = lang;
  LoadLanguage();
  language_changed.Raise();
}

void Translate::LoadLanguage() {
  m_lan.clear();
  // The order of the keys does not matter here, and the sorted form parses thousands of them much faster.
  const auto table = nlohmann::json::parse(ReadResource("language/language").value_or(""), nullptr, false);
  // Parsing is told not to throw, so bad input arrives here as a non-object. The old texts are
  // gone by then, and lookups fall back to their defaults.
  if (!table.is_object()) {
    LogError("the language table cannot be read");
    return;
  }
  const auto index = static_cast<size_t>(m_lang);
  for (const auto& [key, texts] : table.items()) {
    // Korean has index 3, so an entry with three texts is skipped and Str later warns and gives
    // the default.
    if (!texts.is_array() || texts.size() <= index || texts[index].is_null()) continue;
    // A value that is not a string is kept as its JSON text, so the number 12 becomes "12".
    std::string text = texts[index].is_string() ? texts[index].get<std::string>() : texts[index].dump();
    if (!text.empty()) m_lan.emplace(key, std::move(text));
  }
}

std::string Translate::Str(std::string_view id, std::string_view defstr) const {
  const std::string key(id);
  if (const auto found = m_lan.find(key); found != m_lan.end()) return found->second;
  LogWarning("could not find the language id key :" + key);
  return std::string(defstr);
}

std::string Translate::Phrase(const std::string& text) const {
  const auto found = m_lan.find(text);
  return found == m_lan.end() ? text : found->second;
}

Translate::LANGUAGE LanguageOfLocale(std::string_view locale) {
  // "zh_TW" gives "zh"; a name without a separator, such as "ja", is taken whole.
  const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
  if (language == "zh") return Translate::LANGUAGE::CN_T;
  if (language == "ja") return Translate::LANGUAGE::JAP;
  if (language == "ko") return Translate::LANGUAGE::KOR;
  return Translate::LANGUAGE::ENG;
}

std::string UITextTranslate(std::string_view id, std::string_view chinese) {
  const Translate& translate = Translate::Instance();
  // Chinese needs no lookup, so a missing key goes unnoticed in that language.
  return translate.Lang() == Translate::LANGUAGE::CN_T ? std::string(chinese) : translate.Str(id, chinese);
}

std::string PrivacyPolicyText() {
  switch (Translate::Instance().Lang()) {
    case Translate::LANGUAGE::CN_T:
      return ReadResource("privacy_policy/cn").value_or("");
    case Translate::LANGUAGE::JAP:
      return ReadResource("privacy_policy/jp").value_or("");
    case Translate::LANGUAGE::KOR:
      return ReadResource("privacy_policy/kr").value_or("");
    default:
      return ReadResource("privacy_policy/en").value_or("");
  }
}

}  // namespace quorvel
