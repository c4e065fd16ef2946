/*
 * Holds the settings as strings in a map and writes the whole map to a JSON file after each real
 * change. The typed getters and setters convert to and from those strings. Until Open names the
 * file, changes stay in memory.
 */
#include "engine/platform/preference_store.h"

#include <nlohmann/json.hpp>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/numbers.h"

namespace quorvel {

PreferenceStore& PreferenceStore::Current() {
  static PreferenceStore store;
  return store;
}

void PreferenceStore::Open(const Path& data_folder) {
  file_ = data_folder / "preferences.json";
  values_.clear();
  if (const auto text = ReadFile(file_)) {
    // The map is assigned only after both parsing and conversion succeed, so a damaged file leaves
    // it empty.
    LogErrorsOf("reading the preferences", [&] { values_ = ParseJson(*text).get<decltype(values_)>(); });
  }
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  return ParseNumber(GetString(key)).value_or(fallback);
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  const float value = ParseNumber<float>(GetString(key)).value_or(fallback);
  // Text can also parse as infinity or NaN, which callers never get from a stored value.
  return std::isfinite(value) ? value : fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  // Has comes first because operator[] would add a missing key, and because a missing key set to
  // "" must still be written.
  if (Has(key) && values_[key] == value) return;
  values_[key] = value;
  Write();
}

void PreferenceStore::SetInt(const std::string& key, int value) { SetString(key, Format("{0}", value)); }

void PreferenceStore::SetFloat(const std::string& key, float value) { SetString(key, Format("{0}", value)); }

void PreferenceStore::Remove(const std::string& key) {
  if (values_.erase(key) > 0) Write();
}

void PreferenceStore::Write() const {
  // A failure is logged, and the values still hold for this run.
  if (!file_.empty()) std::ignore = ReplaceFile(file_, WriteJson(values_));
}

}  // namespace quorvel
