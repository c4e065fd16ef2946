#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/event.h"
#include "engine/base/format.h"

namespace quorvel {

// The interface language and its texts, by key.
class Translate {
 public:
  // The value is also the index of the language's text in an entry of the language table.
  enum class LANGUAGE { CN_T = 0, ENG = 1, JAP = 2, KOR = 3, INVALID = 255 };

  static Translate& Instance();

  LANGUAGE Lang() const { return m_lang; }
  // Reloads the texts only when the language changes.
  void SetLang(LANGUAGE lang);
  void LoadLanguage();

  // A missing key logs a warning and gives `defstr`.
  std::string Str(std::string_view id, std::string_view defstr) const;
  // For a text that a record stores in one language only: its translation where the table has one, else itself.
  std::string Phrase(const std::string& text) const;

  Event<> language_changed;

 private:
  LANGUAGE m_lang = LANGUAGE::INVALID;
  std::unordered_map<std::string, std::string> m_lan;
};

// The short form that every screen uses.
struct LANG {
  static std::string str(std::string_view key) { return Translate::Instance().Str(key, ""); }
  static std::string phrase(const std::string& text) { return Translate::Instance().Phrase(text); }

  template <class... Args>
  static std::string format(std::string_view key, const Args&... args) {
    return Format(str(key), args...);
  }
};

// The language codes of the web server.
struct LANGUAGE {
  static constexpr const char* CN = "cn";
  static constexpr const char* EN = "en";
  static constexpr const char* JAP = "jap";
  static constexpr const char* KOR = "kor";
};

// The language for a system locale name such as "zh_TW" or "ja"; English for all it does not know.
Translate::LANGUAGE LanguageOfLocale(std::string_view locale);

// The caption of a scene text that is written in Chinese and translated under `id`.
std::string UITextTranslate(std::string_view id, std::string_view chinese);

// The privacy policy in the current language.
std::string PrivacyPolicyText();

}  // namespace quorvel
