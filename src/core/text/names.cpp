/*
 * Maps the interface language to a key and looks texts up by it in a short list that is searched
 * from the front. Text falls back from the current language to Chinese, then to the first entry
 * that has any text.
 */
#include "core/text/names.h"

namespace quorvel {

const char* Lang2Key(Translate::LANGUAGE lang) {
  switch (lang) {
    case Translate::LANGUAGE::ENG:
      return DataNamesKey::EN;
    case Translate::LANGUAGE::JAP:
      return DataNamesKey::JP;
    case Translate::LANGUAGE::KOR:
      return DataNamesKey::KR;
    default:
      return DataNamesKey::ZH;
  }
}

const char* CurrentLangKey() { return Lang2Key(Translate::Instance().Lang()); }

const std::string* Names::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

std::string& Names::operator[](std::string_view key) {
  for (Entry& entry : entries_) {
    if (entry.first == key) return entry.second;
  }
  // The reference holds until the next key is added, which may move the entries.
  return entries_.emplace_back(key, "").second;
}

const std::string& Names::Text() const {
  for (const char* key : {CurrentLangKey(), DataNamesKey::ZH}) {
    if (const std::string* text = Find(key); text && !text->empty()) return *text;
  }
  for (const Entry& entry : entries_) {
    if (!entry.second.empty()) return entry.second;
  }
  // Static, because the caller receives a reference that must outlive this call.
  static const std::string kNone;
  return kNone;
}

}  // namespace quorvel
