/*
 * Turns records into JSON and back by picking, at compile time, one branch for the type of each
 * value. A record lists its fields through ForEachStoredField, and ToJsonValue and ReadJsonValue
 * call themselves for each field, element and entry until they reach plain values. The two
 * functions mirror each other, so a new kind of type needs a branch in both. ToJson and ReadJson
 * are the entry points that work on text. Reading changes the given record in place and reports
 * misfits by throwing JsonError.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/records/named_enum.h"
#include "core/records/record_json.h"
#include "core/records/record_table.h"
#include "core/records/stored_fields.h"
#include "core/text/names.h"
#include "engine/base/json.h"
#include "engine/base/ordered_map.h"

// Maps any record that lists its stored fields to and from JSON. Slow to compile: for sources only.
namespace quorvel {
namespace typed_json {

// False for every type until the specialization below matches a type made from the given template:
// std::vector<int> with std::vector gives true.
template <class T, template <class...> class Template>
inline constexpr bool kIs = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIs<Template<Args...>, Template> = true;

template <class T>
concept Nullable = kIs<T, std::optional> || kIs<T, std::shared_ptr>;
template <class T>
concept Dictionary = kIs<T, OrderedMap> || std::same_as<T, Names>;
template <class T>
concept MayBeEmpty = requires(const T& value) {
  value.empty();
};

// Each throws `JsonError` for a value of another kind or one that does not fit.
[[noreturn]] void ThrowMisfit(const char* expected);
std::int64_t ReadWhole(const Json& json);
float ReadReal(const Json& json);
bool ReadFlag(const Json& json);
std::string ReadText(const Json& json);
int ReadKey(const std::string& key);
const Json::object_t& Members(const Json& json);

Json WriteReal(float real);
Json NewObject(std::size_t capacity);
// The caller knows that the key is new, which saves searching for it.
void Append(Json& object, std::string key, Json value);
// Searches from `next` on and moves it behind the member, so that members in their stored order are found at once.
const Json* FindMember(const Json::object_t& members, std::string_view key, std::size_t& next);

// The inverse of ParseKey. An enum is written by name when it is a key but by number when it is a
// value: TUNTIAN_LV1 is "TUNTIAN_LV1" as a key and 13 as a field.
template <class Key>
std::string KeyText(const Key& key) {
  if constexpr (std::is_enum_v<Key>) {
    return EnumName(key);
  } else if constexpr (std::integral<Key>) {
    return std::to_string(key);
  } else {
    return key;
  }
}

template <class Key>
Key ParseKey(const std::string& text) {
  if constexpr (std::is_enum_v<Key>) {
    const std::optional<Key> key = ParseEnum<Key>(text);
    // An unknown name is refused here, while an unknown number in an enum field is accepted, as
    // ReadJsonValue only checks that it fits an int.
    if (!key) ThrowMisfit("a known name as key");
    return *key;
  } else if constexpr (std::integral<Key>) {
    return ReadKey(text);
  } else {
    return text;
  }
}

}  // namespace typed_json

template <class T>
Json ToJsonValue(const T& value) {
  using namespace typed_json;
  if constexpr (HasStoredFields<T>) {
    std::size_t fields = 0;
    // A first pass only counts the fields, so that the object reserves its room once.
    T::ForEachStoredField([&](const char*, auto, WhenEmpty) { ++fields; });
    Json object = NewObject(fields);
    T::ForEachStoredField([&](const char* key, auto member, WhenEmpty when_empty) {
      const auto& field = value.*member;
      if constexpr (MayBeEmpty<decltype(field)>) {
        // Only types with an empty() reach this test, and only fields marked kNull become null;
        // other empty fields are written as an empty text, list or object.
        if (when_empty == WhenEmpty::kNull && field.empty()) return Append(object, key, nullptr);
      }
      Append(object, key, ToJsonValue(field));
    });
    return object;
  } else if constexpr (Nullable<T>) {
    return value ? ToJsonValue(*value) : Json();
  } else if constexpr (kIs<T, RecordTable>) {
    Json object = NewObject(value.size());
    for (int id : value.Ids()) Append(object, KeyText(id), ToJsonValue(*value.Find(id)));
    return object;
  } else if constexpr (Dictionary<T>) {
    Json object = NewObject(value.size());
    for (const auto& [key, entry] : value) Append(object, KeyText(key), ToJsonValue(entry));
    return object;
  } else if constexpr (kIs<T, std::vector>) {
    Json array = Json::array();
    for (const auto& element : value) array.push_back(ToJsonValue(element));
    return array;
  } else if constexpr (std::is_enum_v<T>) {
    // Written as its number, so renumbering an enum changes the meaning of data already stored.
    return static_cast<int>(value);
  } else if constexpr (std::same_as<T, float>) {
    return WriteReal(value);
  } else {
    return Json(value);
  }
}

// A null acts as an empty text, list or table, and as an absent record or entry.
template <class T>
void ReadJsonValue(const Json& json, T& value) {
  using namespace typed_json;
  if constexpr (HasStoredFields<T>) {
    // A null yields no members, which leaves the record as it is.
    const Json::object_t& members = Members(json);
    // Shared by all fields of this record. As long as the JSON keeps the order of the stored
    // fields, each search succeeds at its first step.
    std::size_t next = 0;
    T::ForEachStoredField([&](const char* key, auto member, WhenEmpty) {
      const Json* field = FindMember(members, key, next);
      try {
        // A member that is absent leaves the field at its present value, which is the default in a
        // fresh record. Members that no field asks for are ignored.
        if (field) ReadJsonValue(*field, value.*member);
      } catch (const JsonError& error) {
        // Puts the key in front, and each enclosing record adds its own, so the message spells the
        // path. A "tum" of 1.5 in TechData reads "tum: expected a whole number". Fields read
        // before the error keep their new values.
        throw JsonError(std::string(key) + ": " + error.what());
      }
    });
  } else if constexpr (Nullable<T>) {
    // The former value is dropped rather than overwritten, so other holders of a shared_ptr keep
    // theirs unchanged.
    value.reset();
    if (json.is_null()) return;
    if constexpr (kIs<T, std::optional>) {
      value.emplace();
    } else {
      value = std::make_shared<typename T::element_type>();
    }
    ReadJsonValue(json, *value);
  } else if constexpr (kIs<T, RecordTable>) {
    for (const auto& [key, entry] : Members(json)) {
      // The test comes before Add, or a null would leave an empty record under its id. Unlike a
      // list, the table is not cleared first.
      if (!entry.is_null()) ReadJsonValue(entry, value.Add(ReadKey(key)));
    }
  } else if constexpr (std::same_as<T, Names>) {
    for (const auto& [key, entry] : Members(json)) value[key] = ReadText(entry);
  } else if constexpr (kIs<T, OrderedMap>) {
    for (const auto& [key, entry] : Members(json)) ReadJsonValue(entry, value[ParseKey<typename T::key_type>(key)]);
  } else if constexpr (kIs<T, std::vector>) {
    if (!json.is_array() && !json.is_null()) ThrowMisfit("a list");
    value.clear();
    // A null has no elements, so the loop leaves the list empty. Each element starts from its
    // defaults and is filled in place.
    for (const Json& element : json) ReadJsonValue(element, value.emplace_back());
  } else if constexpr (std::same_as<T, Json>) {
    value = json;
  } else if constexpr (std::same_as<T, std::string>) {
    value = ReadText(json);
  } else if constexpr (std::same_as<T, bool>) {
    value = ReadFlag(json);
  } else if constexpr (std::same_as<T, float>) {
    value = ReadReal(json);
  } else {
    const std::int64_t whole = ReadWhole(json);
    // Checks against the field's own type before the cast would cut the value: 3000000000 is
    // refused for an int. Enums are checked as int.
    if (!std::in_range<std::conditional_t<std::is_enum_v<T>, int, T>>(whole)) ThrowMisfit("a smaller number");
    value = static_cast<T>(whole);
  }
}

template <class Record>
std::string ToJson(const Record& record) {
  return WriteJson(ToJsonValue(record));
}

template <class Record>
void ReadJson(std::string_view text, Record& record) {
  const Json json = ParseJson(text);
  // Without this, a text of just null would count as a record without members and leave `record`
  // unchanged with no error.
  if (json.is_null()) typed_json::ThrowMisfit("a record");
  ReadJsonValue(json, record);
}

}  // namespace quorvel
