#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "script/runtime/run_limits.h"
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
inline constexpr int kStepsPerNumberText = 12;
inline constexpr std::size_t kNumberUnitsPerStep = 4;
std::size_t OtherNumberUnits(double number, char16_t (&units)[kLongestNumberText]);
inline std::size_t NumberUnits(double number, char16_t (&units)[kLongestNumberText]) {
  // Whole numbers, which scripts print most, are written digit by digit, as `NumberText` would print them.
  constexpr double kWholeBelow = 1e15;
  // Only a number inside the bound may be cast: outside it the cast is undefined.
  const bool small = std::abs(number) < kWholeBelow && number != 0;
  const auto whole = small ? static_cast<std::int64_t>(number) : 0;
  if (!small || static_cast<double>(whole) != number) return OtherNumberUnits(number, units);
  constexpr std::uint64_t kBase = 10;
  constexpr std::uint64_t kPair = kBase * kBase;
  // Two digits at a time from a table, so that the numbers below 100, the most common ones, take no division.
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  const std::size_t sign = whole < 0 ? 1 : 0;
  std::uint64_t rest = whole < 0 ? -whole : whole;
  units[0] = u'-';
  // The last one or two digits, at `end`.
  const auto last = [&units](char16_t* end, std::uint64_t below_pair) {
    if (below_pair >= kBase) {
      end[-1] = static_cast<char16_t>(kPairs[2 * below_pair + 1]);
      end[-2] = static_cast<char16_t>(kPairs[2 * below_pair]);
    } else {
      end[-1] = static_cast<char16_t>(u'0' + below_pair);
    }
  };
  std::size_t size = sign + 1;
  if (rest < kPair) {
    // Counters, percentages and most values of records: no loop at all.
    size += rest >= kBase ? 1 : 0;
    last(units + size, rest);
  } else if (rest < kPair * kPair) {
    const std::uint64_t high = rest / kPair, low = rest % kPair;
    size += high >= kBase ? 3 : 2;
    char16_t* const end = units + size;
    end[-1] = static_cast<char16_t>(kPairs[2 * low + 1]);
    end[-2] = static_cast<char16_t>(kPairs[2 * low]);
    last(end - 2, high);
  } else {
    for (std::uint64_t bound = kBase; rest >= bound && size < kLongestNumberText; bound *= kBase) ++size;
    char16_t* end = units + size;
    for (; rest >= kPair; rest /= kPair) {
      const char* pair = kPairs + 2 * (rest % kPair);
      *--end = static_cast<char16_t>(pair[1]);
      *--end = static_cast<char16_t>(pair[0]);
    }
    last(end, rest);
  }
  // What the text of a number costs, charged at once: nothing here checks the budget.
  Meter::Charge(kStepsPerNumberText + size / kNumberUnitsPerStep);
  return size;
}

// Joins texts; growing beyond `kMaxTextLength` is a script error. Each part costs a step, and its units grow as a
// standard text's do, with the same blocks charged, so that the budget stops a join where it always did.
class TextBuilder {
 public:
  TextBuilder() = default;
  TextBuilder(const TextBuilder&) = delete;
  ~TextBuilder() {
    if (!reserved_) {
      if (units_ != local_) Meter::Free(units_, (counted_ + 1) * sizeof(char16_t));
      return;
    }
    if (counted_ != kLocalCapacity) Meter::CountFree((counted_ + 1) * sizeof(char16_t));
    Text::GiveUpUncounted(text_);
  }

  [[gnu::always_inline]] void Append(std::u16string_view text) {
    CheckTextLength(size_ + text.size());
    Budget::Spend(1);
    if (size_ + text.size() > capacity_) Grow(size_ + text.size());
    CopyUnits(text, units_ + size_);
    size_ += text.size();
  }
  // For a text whose length is known before its first part: its units are written into its own block, made at once,
  // while the meter counts the blocks that they would grow in as it would, and the text's as it is built.
  void Reserve(std::size_t size);
  bool empty() const { return size_ == 0; }
  Text Build();

 private:
  static constexpr std::size_t kLocalCapacity = 15 / sizeof(char16_t);
  void Grow(std::size_t size);

  char16_t* units_ = local_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kLocalCapacity;  // where the units must grow, or be counted as growing
  std::size_t counted_ = kLocalCapacity;   // the room that the meter counts
  bool reserved_ = false;
  Text text_;  // reserved, until it is built
  char16_t local_[kLocalCapacity + 1];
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
