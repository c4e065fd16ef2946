#pragma once

#include <map>
#include <string>

#include "engine/base/files.h"

namespace quorvel {

// Small settings by key, kept in one file that every change rewrites.
class PreferenceStore {
 public:
  // The store of the running game; it keeps nothing on disk until it is opened.
  static PreferenceStore& Current();

  // Forgets everything and reads the folder's file. A damaged one is logged and counts as empty.
  void Open(const Path& data_folder);

  bool Has(const std::string& key) const { return values_.contains(key); }
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void Remove(const std::string& key);

 private:
  void Write() const;

  Path file_;
  std::map<std::string, std::string> values_;
};

}  // namespace quorvel
