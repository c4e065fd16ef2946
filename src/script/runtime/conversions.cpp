/*
 * Converts script values to text and numbers, compares texts and joins them, independently of the
 * player's locale. The lenient number conversions end in 0 or a fallback, while the strict ones
 * return an empty optional or throw through `OrFail`. Both read texts with `ReadNumber` or
 * `ReadInteger`, which scan a trimmed view and hand the cleaned characters to a parser. Most of
 * the work on texts is charged to the script's meter or budget here, so a change to a charge
 * changes where a script is stopped.
 */
#include "script/runtime/conversions.h"

#include <locale.h>
#include <stdlib.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/numbers.h"
#include "script/runtime/errors.h"
#include "script/runtime/host_objects.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {
namespace {

using Kind = Value::Kind;

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
// 2 to the power of 63 is exact as a double, but the largest 64-bit integer is not and would round
// up to it. Hence upper bounds are tested with `<` against this.
constexpr double kInt64Limit = 0x1p63;
constexpr char16_t kLastAscii = 0x7F;

// Unicode case mappings and "." as the decimal point, whatever the player's locale.
locale_t NeutralLocale() {
  // Made once, on first use, and kept for the whole process.
  static const locale_t locale = [] {
    const locale_t unicode = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    // The fallback keeps "." as the decimal point, but its case mappings may cover ASCII only.
    return unicode ? unicode : newlocale(LC_ALL_MASK, "C", nullptr);
  }();
  return locale;
}

bool IsWhiteSpace(char16_t unit) {
  constexpr std::u16string_view kOthers = u" \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
  return (unit >= u'\t' && unit <= u'\r') || (unit >= u'\u2000' && unit <= u'\u200A') ||
         kOthers.find(unit) != kOthers.npos;
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The class goes first, so it outranks the unit itself: '_' gives {0, '_'}, '7' gives {1, '7'} and
// 'B' gives {2, 'b'}, in that order. Every unit that is beyond ASCII once lowered counts as a
// letter.
std::pair<int, char16_t> DictionaryKey(char16_t unit) {
  const char16_t lower = ToLower(unit);
  const bool letter = lower > kLastAscii || (lower >= u'a' && lower <= u'z');
  return {letter ? 2 : IsDigit(unit), lower};
}

// Takes the characters of a number from the front of a text.
struct NumberScanner {
  bool Take(std::u16string_view any_of) {
    if (rest.empty() || any_of.find(rest.front()) == any_of.npos) return false;
    // Commas and plus signs are consumed but not kept, as the parsers get plain digits: "+1,234"
    // leaves "1234" in `taken`. The cast loses nothing, because callers ask for ASCII characters
    // only.
    if (rest.front() != u',' && rest.front() != u'+') taken += static_cast<char>(rest.front());
    rest.remove_prefix(1);
    return true;
  }
  bool TakeDigits() {
    const std::size_t before = taken.size();
    while (Take(u"0123456789")) Meter::Charge(1);
    // Digits are always kept, so a longer `taken` means that at least one was read.
    return taken.size() > before;
  }

  std::u16string_view rest;
  std::string taken;
};

template <typename Number>
Number OrFail(std::optional<Number> number, const Value& value) {
  if (!number) throw HostError("Cannot convert '" + ConvertToString(value).Utf8() + "' to a number in range.");
  return *number;
}

// The text of a number is plain ASCII, so it needs no decoding; it is charged as any text read from UTF-8 is.
Text AsciiText(std::string_view ascii) {
  if (ascii.size() > kLongestNumberText) return Text(ascii);
  Meter::Charge(ascii.size() / kNumberUnitsPerStep);
  char16_t units[kLongestNumberText];
  std::copy(ascii.begin(), ascii.end(), units);
  return Text(std::u16string_view(units, ascii.size()));
}

}  // namespace

// Rounding to the given digits hides binary noise: 0.1 + 0.2 prints "0.3". From 1e15 on, 15 digits
// no longer reach the units place and the exponent form takes over, so 999999999999999 prints as
// itself but 1e15 as "1E+15".
std::string NumberText(double number, int significant_digits) {
  Meter::Charge(kStepsPerNumberText);
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  // Covers negative zero too, which would otherwise print as "-0".
  if (number == 0) return "0";
  // A whole number below 10 to the power of the digits prints as itself, and far quicker in integers.
  constexpr double kWholeBelow = 1e15;
  // With fewer digits a whole number may need rounding, as 12345678 becomes "1.234568E+07" with 7,
  // so only the 15-digit form takes this path.
  if (significant_digits == kDoubleDigits && std::abs(number) < kWholeBelow) {
    const auto whole = static_cast<std::int64_t>(number);
    if (static_cast<double>(whole) == number) return std::to_string(whole);
  }
  char buffer[32];
  // At 15 digits a long result such as "-1.23456789012345E-308" has 22 characters, which leaves
  // room in the buffer.
  char* end = std::to_chars(buffer, std::end(buffer), number, std::chars_format::general, significant_digits).ptr;
  std::replace(buffer, end, 'e', 'E');
  return {buffer, end};
}

// The slow path of `NumberUnits`, for zero, fractions, NaN, infinities and large numbers.
// `NumberText` charges the fixed steps and this adds those for the length, which matches the
// single charge of the fast path.
std::size_t OtherNumberUnits(double number, char16_t (&units)[kLongestNumberText]) {
  const std::string ascii = NumberText(number);
  Meter::Charge(ascii.size() / kNumberUnitsPerStep);
  std::copy(ascii.begin(), ascii.end(), units);
  return ascii.size();
}

Text ToText(const Value& value) {
  switch (value.kind()) {
    case Kind::Null:
      return {};
    case Kind::Boolean:
      return Text(value.IsTrue() ? u"True" : u"False");
    case Kind::Number: {
      char16_t units[kLongestNumberText];
      return Text(std::u16string_view(units, NumberUnits(value.Number(), units)));
    }
    case Kind::Long:
      return AsciiText(std::to_string(value.Whole()));
    case Kind::Float:
      return AsciiText(NumberText(value.Number(), kFloatDigits));
    case Kind::Character:
      return Text(std::u16string(1, static_cast<char16_t>(value.Whole())));
    case Kind::NaN:
      return Text(u"NaN");
    case Kind::Text:
      return value.GetText();
    case Kind::Object:
      return value.As<ObjectValue>()->ToString();
    case Kind::Property: {
      // Must live across the recursive call, so that a property whose value leads back to itself
      // ends in a script error and not in a stack overflow.
      const ValueNesting nesting;
      return ToText(value.As<ExternalProperty>()->GetNativeValue());
    }
    case Kind::Host:
      return value.As<HostObject>()->ToString();
  }
  return {};
}

Text ConvertToString(const Value& value) {
  if (value.IsNull()) return Text(u"null");
  return value.IsBoolean() ? Text(value.IsTrue() ? u"true" : u"false") : ToText(value);
}

// `counted_` follows the block that a growing text would have, and `capacity_` is where the next
// call is due. From the local 7 units, a need of 8 gives 14 and a need of 20 gives 20.
void TextBuilder::Grow(std::size_t size) {
  // At least twice the room, and one unit more for an end, as a standard text takes.
  const std::size_t counted = size > counted_ ? std::max(size, 2 * counted_) : counted_;
  if (reserved_ && size <= text_.size()) {
    // Counted as the units would grow, in the text's own block, which has room for them all.
    if (counted != counted_) {
      Meter::CountAllocation((counted + 1) * sizeof(char16_t));
      // The new block is counted before the old one is released, as both exist while units are
      // copied. The local buffer was never counted, so it is not released either.
      if (counted_ != kLocalCapacity) Meter::CountFree((counted_ + 1) * sizeof(char16_t));
      counted_ = counted;
    }
    // With 20 units reserved, growing to 8 sets this to 14, and growing to 15 counts 28 but stops
    // at the 20 that exist.
    capacity_ = std::min(counted_, text_.size());
    return;
  }
  // A block of the builder's own; past the reservation it is made uncounted, as the meter counts it already.
  auto* units = static_cast<char16_t*>(reserved_ ? Meter::AllocateUncounted((counted + 1) * sizeof(char16_t))
                                                 : Meter::Allocate((counted + 1) * sizeof(char16_t)));
  // Has to come before the old block is given up or freed, since `units_` still points into it.
  CopyUnits(std::u16string_view(units_, size_), units);
  if (reserved_) {
    // With 20 units reserved and 28 counted, a need of 25 moves to a new block but changes nothing
    // in the count.
    if (counted != counted_) {
      Meter::CountAllocation((counted + 1) * sizeof(char16_t));
      if (counted_ != kLocalCapacity) Meter::CountFree((counted_ + 1) * sizeof(char16_t));
    }
    Text::GiveUpUncounted(text_);
    reserved_ = false;
  } else if (units_ != local_) {
    Meter::Free(units_, (counted_ + 1) * sizeof(char16_t));
  }
  units_ = units;
  capacity_ = counted_ = counted;
}

// Does nothing once units were written, as they would be left behind in the old buffer.
// `capacity_` stays at the local size although the block is larger, so that `Append` still calls
// `Grow` and the growth is counted.
void TextBuilder::Reserve(std::size_t size) {
  if (size_ != 0 || reserved_ || size <= kLocalCapacity) return;
  text_ = Text::Unwritten(size, units_);
  reserved_ = true;
  capacity_ = kLocalCapacity;
}

Text TextBuilder::Build() {
  // Only a reservation filled to its last unit can be handed over without a copy; a shorter result
  // is copied, and the destructor gives up the block.
  if (reserved_ && size_ == text_.size()) {
    text_.CountMade();
    return std::move(text_);
  }
  return Text(std::u16string_view(units_, size_));
}

ValueNesting::ValueNesting() {
  // Checked before counting: a constructor that throws gets no destructor call, so `depth_` would
  // otherwise stay one too high.
  if (depth_ >= kMaxValueDepth) throw QelScriptRuntimeException("Value holds itself or is nested too deeply.");
  ++depth_;
}

bool IsPrimitiveString(const Value& value) { return value.IsText() || value.As<StringObject>(); }

bool TextsEqual(std::u16string_view left, std::u16string_view right) {
  if (left.size() != right.size()) return false;
  Budget::SpendOnUnits(left.size());
  return left == right;
}

// The first pair with different keys decides, then the length, and last the first difference in
// case. So "A" comes before "ab" by length, although "a" comes before "A".
int CompareTexts(std::u16string_view left, std::u16string_view right) {
  const std::size_t shared = std::min(left.size(), right.size());
  Budget::Spend(shared);
  int by_case = 0;
  for (std::size_t i = 0; i < shared; ++i) {
    if (left[i] == right[i]) continue;
    const auto left_key = DictionaryKey(left[i]), right_key = DictionaryKey(right[i]);
    if (left_key != right_key) return left_key < right_key ? -1 : 1;
    if (by_case == 0) by_case = left[i] == left_key.second ? -1 : 1;
  }
  if (left.size() == right.size()) return by_case;
  return left.size() < right.size() ? -1 : 1;
}

char16_t ToUpper(char16_t unit) { return static_cast<char16_t>(towupper_l(unit, NeutralLocale())); }
char16_t ToLower(char16_t unit) { return static_cast<char16_t>(towlower_l(unit, NeutralLocale())); }

std::u16string_view Trimmed(std::u16string_view text) {
  const std::size_t size = text.size();
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  Meter::Charge(size - text.size());
  return text;
}

std::optional<double> ReadNumber(std::u16string_view text) {
  using Limits = std::numeric_limits<double>;
  NumberScanner scanner{Trimmed(text)};
  if (scanner.rest == u"NaN") return Limits::quiet_NaN();
  if (scanner.rest == u"Infinity") return Limits::infinity();
  if (scanner.rest == u"-Infinity") return -Limits::infinity();
  scanner.Take(u"+-");
  bool has_digits = scanner.TakeDigits();
  // The size of groups is not checked, so "1,2,,3" reads as 123.
  for (; has_digits && scanner.Take(u","); Meter::Charge(1)) scanner.TakeDigits();
  // Digits on either side of the point are enough: ".5" and "5." are numbers, "." is not.
  if (scanner.Take(u".")) has_digits |= scanner.TakeDigits();
  if (scanner.Take(u"eE")) {
    scanner.Take(u"+-");
    // An exponent needs digits of its own, and cannot make up for missing ones before it: "1e" and
    // "e5" are both refused.
    has_digits &= scanner.TakeDigits();
  }
  if (!has_digits || !scanner.rest.empty()) return std::nullopt;
  const double number = strtod_l(scanner.taken.c_str(), nullptr, NeutralLocale());
  // Only overflow gets here as an infinity, as with "1e999"; the spelled-out ones returned above.
  return std::isinf(number) ? std::nullopt : std::optional(number);
}

std::optional<std::int64_t> ReadInteger(std::u16string_view text) {
  NumberScanner scanner{Trimmed(text)};
  scanner.Take(u"+-");
  if (!scanner.TakeDigits() || !scanner.rest.empty()) return std::nullopt;
  return ParseNumber<std::int64_t>(scanner.taken);
}

std::optional<double> TryGetNumberValue(const Value& value) {
  if (value.IsPrimitiveNumber()) return value.Number();
  if (IsPrimitiveString(value)) return ReadNumber(ToText(value).View());
  if (const auto* object = value.As<NumberObject>()) return object->Number;
  return std::nullopt;
}

double GetNumberValue(const Value& value, double fallback) {
  // An empty result does not tell an unreadable text from another kind of value, so the kind is
  // asked again: "abc" gives 0 even with a fallback of 5.
  return TryGetNumberValue(value).value_or(IsPrimitiveString(value) ? 0 : fallback);
}

int GetIntValue(const Value& value, int fallback) {
  // Keeps the low 32 bits, so 4294967301 gives 5.
  if (value.kind() == Kind::Long) return static_cast<int>(value.Whole());
  const double number = value.IsPrimitiveNumber() ? value.Number() : GetNumberValue(value, fallback);
  return number == std::numeric_limits<double>::infinity() ? std::numeric_limits<int>::min() : ToInt(number);
}

std::int64_t GetLongValue(const Value& value, std::int64_t fallback) {
  using Limits = std::numeric_limits<std::int64_t>;
  // Read directly, because a double cannot hold every whole number above 2 to the power of 53.
  if (value.kind() == Kind::Long) return value.Whole();
  const std::optional<double> number = TryGetNumberValue(value);
  if (!number) return IsPrimitiveString(value) ? 0 : fallback;
  if (std::isnan(*number)) return 0;
  if (std::abs(*number) < kInt64Limit) return static_cast<std::int64_t>(*number);
  // Finite numbers beyond the range stop at its ends, while both infinities give the minimum. The
  // lowest integer itself also arrives here and comes out unchanged.
  return *number > 0 && !std::isinf(*number) ? Limits::max() : Limits::min();
}

int GetIntParam(Arguments args, std::size_t index, int fallback) {
  // The fallback stands for a missing argument, but an unreadable text that was passed still gives
  // 0.
  return index < args.size() ? GetIntValue(args[index], fallback) : fallback;
}

bool GetBoolValue(const Value& value) {
  const auto* object = value.As<BooleanObject>();
  return object ? object->Boolean : value.IsTrue();
}

std::optional<std::int64_t> TryConvertToInt64(const Value& value) {
  if (value.IsNull()) return 0;
  if (value.IsText()) return ReadInteger(value.View());
  if (value.IsBoolean() || value.kind() == Kind::Long) return value.Whole();
  if (!value.IsPrimitiveNumber()) return std::nullopt;
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The text "2.5" is refused above
  // instead.
  const double rounded = std::nearbyint(value.Number());
  // The lower bound itself fits and the upper does not. NaN fails both comparisons and ends as no
  // value.
  if (rounded >= -kInt64Limit && rounded < kInt64Limit) return static_cast<std::int64_t>(rounded);
  return std::nullopt;
}

std::optional<int> TryConvertToInt32(const Value& value) {
  const std::optional<std::int64_t> number = TryConvertToInt64(value);
  return number && std::in_range<int>(*number) ? std::optional(static_cast<int>(*number)) : std::nullopt;
}

std::int64_t ConvertToInt64(const Value& value) { return OrFail(TryConvertToInt64(value), value); }
int ConvertToInt32(const Value& value) { return OrFail(TryConvertToInt32(value), value); }

double ConvertToDouble(const Value& value) {
  if (value.IsPrimitiveNumber()) return value.Number();
  // A text is read as a real number here, so "2.5" is accepted although `ConvertToInt64` refuses
  // it.
  return value.IsText() ? OrFail(ReadNumber(value.View()), value) : static_cast<double>(ConvertToInt64(value));
}

Value UnboxAnything(Value value) {
  if (const auto* string = value.As<StringObject>()) return string->String;
  if (const auto* number = value.As<NumberObject>()) return number->Number;
  if (const auto* boolean = value.As<BooleanObject>()) return boolean->Boolean;
  return std::move(value).WithSignal(Signal::None);
}

}  // namespace quorvel::script
