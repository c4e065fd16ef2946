#pragma once

#include <algorithm>
#include <cctype>

#include "core/records/named_enum.h"
#include "core/text/names.h"
#include "sources/source_table.h"
#include "texts/text_table.h"

// The kinds of value that several of the world's sources hold.
namespace quorvel::world {

inline constexpr int kFirstYear = 100;
inline constexpr int kLastYear = 300;
inline constexpr const char* kNameKeys[] = {DataNamesKey::ZH, DataNamesKey::EN, DataNamesKey::JP, DataNamesKey::KR};

// The columns zh, en, jp and kr.
inline Names NamesOf(const SourceRow& row) {
  Names names;
  for (const char* key : kNameKeys) names[key] = row.Text(key);
  return names;
}

// A text of the descriptions folder, which `user` asks for.
inline Names Described(const TextTable& descriptions, const std::string& key, const SourceLine& user) {
  const TextEntry* entry = descriptions.entries().Find(key);
  if (!entry) user.Fail("the descriptions lack " + key);
  Names names;
  for (std::size_t i = 0; i < entry->texts.size(); ++i) names[kNameKeys[i]] = entry->texts[i];
  return names;
}

// An enumerator, written in lower case or as its number.
template <class Enum>
Enum EnumOf(const SourceLine& line, const std::string& word) {
  std::string name = word;
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::toupper(c); });
  const auto value = ParseEnum<Enum>(name);
  if (!value || std::isalpha(static_cast<unsigned char>(EnumName(*value).front())) == 0)
    line.Fail("unknown word " + word);
  return *value;
}

template <class Value>
const Value& Known(const OrderedMap<std::string, Value>& values, const std::string& name, const SourceLine& line,
                   const std::string& kind) {
  const Value* value = values.Find(name);
  if (!value) line.Fail("unknown " + kind + " " + name);
  return *value;
}

template <class List, class Value>
bool Holds(const List& list, const Value& value) {
  return std::ranges::find(list, value) != list.end();
}

// What became of an officer or treasure over the years, written as `year:name` steps. The name "none" is null.
template <class Target>
class Timeline {
 public:
  struct Step {
    int year;
    const Target* target;
  };

  Timeline() = default;
  template <class Lookup>
  Timeline(const SourceLine& line, const std::vector<std::string>& steps, Lookup lookup) {
    for (const std::string& step : steps) {
      const auto parts = SplitFields(step, ':');
      line.Require(parts.size() == 2, "expected year:name, not " + step);
      const int earliest = steps_.empty() ? kFirstYear : steps_.back().year + 1;
      steps_.push_back({line.Number(parts[0], earliest, kLastYear), parts[1] == "none" ? nullptr : &lookup(parts[1])});
    }
  }

  const std::vector<Step>& steps() const { return steps_; }

  const Target* In(int year) const {
    const Target* target = nullptr;
    for (const Step& step : steps_) {
      if (step.year <= year) target = step.target;
    }
    return target;
  }

 private:
  std::vector<Step> steps_;
};

}  // namespace quorvel::world
