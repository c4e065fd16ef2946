#pragma once

#include <optional>
#include <string>

#include "script/runtime/value.h"

namespace quorvel::script {

// ---- To text. Nothing here depends on the locale. ----

// The text form: null is empty, booleans are "True" and "False", numbers have at most 15 significant digits.
Text ToText(const Value& value);
// The same, except for "null", "true" and "false".
Text ConvertToString(const Value& value);
std::string NumberText(double number, int significant_digits = 15);
// The same as the units of `ToText` of a number, written into `units` and charged as that text is, but for making it.
inline constexpr std::size_t kLongestNumberText = 32;
std::size_t NumberUnits(double number, char16_t (&units)[kLongestNumberText]);

// Joins texts; growing beyond `kMaxTextLength` is a script error.
class TextBuilder {
 public:
  void Append(std::u16string_view text);
  bool empty() const { return units_.empty(); }
  Text Build() const { return Text(std::u16string_view(units_)); }

 private:
  std::basic_string<char16_t, std::char_traits<char16_t>, MeteredAllocator<char16_t>> units_;
};

// Held for each array or object that is being written as text. Too many at once are a script error.
class ValueNesting {
 public:
  ValueNesting();
  ValueNesting(const ValueNesting&) = delete;
  ~ValueNesting() { --depth_; }

 private:
  static inline int depth_ = 0;
};

// ---- Texts ----

// A text or a `StringObject`.
bool IsPrimitiveString(const Value& value);
bool TextsEqual(std::u16string_view left, std::u16string_view right);
// Dictionary order, as a sign: symbols, digits, then letters whatever their case; lower case first on a tie.
int CompareTexts(std::u16string_view left, std::u16string_view right);
char16_t ToUpper(char16_t unit);
char16_t ToLower(char16_t unit);
std::u16string_view Trimmed(std::u16string_view text);

// ---- To numbers, leniently: an unreadable text is 0, a value of another kind is `fallback`, reals are truncated ----

// Allows white space around, a sign, "," between digits, a fraction and an exponent.
std::optional<double> ReadNumber(std::u16string_view text);
// Allows white space around and a sign.
std::optional<std::int64_t> ReadInteger(std::u16string_view text);

std::optional<double> TryGetNumberValue(const Value& value);
double GetNumberValue(const Value& value, double fallback = 0);
int GetIntValue(const Value& value, int fallback = 0);
std::int64_t GetLongValue(const Value& value, std::int64_t fallback = 0);
int GetIntParam(Arguments args, std::size_t index, int fallback = 0);
bool GetBoolValue(const Value& value);

// ---- To numbers, strictly: null is 0, a boolean 1 or 0, halves round to even; what does not fit is a `HostError` ----

std::optional<std::int64_t> TryConvertToInt64(const Value& value);
std::optional<int> TryConvertToInt32(const Value& value);
std::int64_t ConvertToInt64(const Value& value);
int ConvertToInt32(const Value& value);
double ConvertToDouble(const Value& value);

// A result as the host wants it: without its signal, and a text, number or boolean in place of its wrapper object.
Value UnboxAnything(Value value);

}  // namespace quorvel::script
