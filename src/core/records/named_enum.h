#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Declares a scoped enumeration whose enumerators know their names. Every value is a decimal number, or left out.
#define QUORVEL_NAMED_ENUM(Type, ...)                      \
  enum class Type : int { __VA_ARGS__ };                   \
  inline const ::quorvel::EnumNames& EnumNamesOf(Type) {   \
    static const ::quorvel::EnumNames names(#__VA_ARGS__); \
    return names;                                          \
  }                                                        \
  static_assert(true)

namespace quorvel {

// The names of one enumeration, read from the text of its declaration.
class EnumNames {
 public:
  explicit EnumNames(std::string_view declaration);

  std::string Name(int value) const;
  std::optional<int> Value(std::string_view text) const;

 private:
  std::vector<std::pair<std::string_view, int>> entries_;
};

// The enumerator's name, or the number of a value that has none.
template <class Enum>
std::string EnumName(Enum value) {
  return EnumNamesOf(value).Name(static_cast<int>(value));
}

// Accepts an enumerator's name or a decimal number.
template <class Enum>
std::optional<Enum> ParseEnum(std::string_view text) {
  const std::optional<int> value = EnumNamesOf(Enum{}).Value(text);
  return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

}  // namespace quorvel
