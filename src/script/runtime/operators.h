#pragma once

#include <cmath>
#include <cstdint>

#include "script/runtime/context.h"
#include "script/runtime/conversions.h"

// What the operators make of values that have been evaluated already.
namespace quorvel::script {

// What `%` costs: its time grows with the size of the quotient, by up to a thousand times.
constexpr double kLargeQuotient = 0x1p64;
constexpr std::uint64_t kStepsPerRemainder = 4, kStepsPerLargeRemainder = 500;

// `%` of two numbers by the rule for any numbers.
double RemainderOfAny(double dividend, double divisor);

// `%` of two whole numbers, the divisor not zero, with the sign of `dividend` where it is zero, as by the rule for any
// numbers.
[[gnu::always_inline]] inline double RemainderOfWholes(std::int32_t whole_dividend, std::int32_t whole_divisor,
                                                       double dividend) {
  Meter::Charge(kStepsPerRemainder);
  const std::int32_t remainder = whole_dividend % whole_divisor;
  return remainder == 0 && std::signbit(dividend) ? -0.0 : static_cast<double>(remainder);
}
// `%` of two numbers. The whole numbers that scripts count with have the same remainder in integers, which is far
// quicker and needs no call; their quotient is never large.
[[gnu::always_inline]] inline double Remainder(double dividend, double divisor) {
  constexpr double kWholeLimit = 0x1p31;
  if (std::abs(dividend) < kWholeLimit && std::abs(divisor) < kWholeLimit) {
    const auto whole_dividend = static_cast<std::int32_t>(dividend), whole_divisor = static_cast<std::int32_t>(divisor);
    if (whole_divisor != 0 && whole_dividend == dividend && whole_divisor == divisor)
      return RemainderOfWholes(whole_dividend, whole_divisor, dividend);
  }
  return RemainderOfAny(dividend, divisor);
}
// Whether `Remainder` by a divisor always takes the integers' way where the dividend is whole and below 2^31: a whole
// number other than zero below 2^31, as most constants that scripts divide by are.
inline bool IsWholeDivisor(double divisor) {
  return std::abs(divisor) < 0x1p31 && divisor != 0 &&
         static_cast<double>(static_cast<std::int32_t>(divisor)) == divisor;
}
// `Remainder` by such a divisor, which it need not check again.
[[gnu::always_inline]] inline double RemainderByWhole(double dividend, double divisor) {
  if (std::abs(dividend) < 0x1p31) {
    if (const auto whole_dividend = static_cast<std::int32_t>(dividend); whole_dividend == dividend)
      return RemainderOfWholes(whole_dividend, static_cast<std::int32_t>(divisor), dividend);
  }
  return RemainderOfAny(dividend, divisor);
}
// The same out of line, for a caller whose other paths it would crowd.
double RemainderOutOfLine(double dividend, double divisor);

// Any two-operand operator except `&&` and `||`, by the kind of its node, for operands of every kind.
Value CalcAny(NodeKind operation, const Value& left, const Value& right, ScriptContext& context);

// Whether two plain numbers, the most common operands, have a rule of their own for the operator, which needs neither
// the rules for other kinds nor a call.
constexpr bool HasNumberRule(NodeKind operation) {
  switch (operation) {
    case NodeKind::PLUS:
    case NodeKind::MINUS:
    case NodeKind::EQUALS:
    case NodeKind::STRICT_EQUALS:
    case NodeKind::NOT_EQUALS:
    case NodeKind::STRICT_NOT_EQUALS:
    case NodeKind::GREAT_THAN:
    case NodeKind::GREAT_EQUALS:
    case NodeKind::LESS_THAN:
    case NodeKind::LESS_EQUALS:
    case NodeKind::MOD:
    case NodeKind::MUL:
    case NodeKind::DIV:
      return true;
    default:
      return false;
  }
}
// That rule, for an operator that has one.
[[gnu::always_inline]] inline Value CalcNumbers(NodeKind operation, double a, double b) {
  switch (operation) {
    case NodeKind::PLUS:
      return a + b;
    case NodeKind::MINUS:
      return a - b;
    case NodeKind::EQUALS:
    case NodeKind::STRICT_EQUALS:
      return a == b;
    case NodeKind::NOT_EQUALS:
    case NodeKind::STRICT_NOT_EQUALS:
      return a != b;
    case NodeKind::GREAT_THAN:
      return a > b;
    case NodeKind::GREAT_EQUALS:
      return a >= b;
    case NodeKind::LESS_THAN:
      return a < b;
    case NodeKind::LESS_EQUALS:
      return a <= b;
    case NodeKind::MOD:
      return Remainder(a, b);
    default: {
      // A product or quotient that is not a number is the NaN value, as for any other operands.
      const double result = operation == NodeKind::MUL ? a * b : a / b;
      return std::isnan(result) ? Value::NaN() : Value(result);
    }
  }
}
// The same as `CalcAny`, with that rule first.
[[gnu::always_inline]] inline Value Calc(NodeKind operation, const Value& left, const Value& right,
                                         ScriptContext& context) {
  if (HasNumberRule(operation) && left.kind() == Value::Kind::Number && right.kind() == Value::Kind::Number)
    return CalcNumbers(operation, left.Number(), right.Number());
  return CalcAny(operation, left, right, context);
}
// `text + part` for a text part, as `+` joins it, into `text`.
[[gnu::always_inline]] inline void AppendText(Text& text, std::u16string_view part) {
  CheckTextLength(text.size() + part.size());
  text.Append(part, kMaxTextLength);
}
// The same for a number, written into the join without a text of its own, but charged as one.
[[gnu::always_inline]] inline void AppendNumber(Text& text, double number) {
  char16_t units[kLongestNumberText];
  const std::size_t size = NumberUnits(number, units);
  Text::ChargeUnmade(size);
  AppendText(text, std::u16string_view(units, size));
}
// The same for a text, a number or null, the common parts of a text built up. False, with nothing done, for a value
// of another kind.
[[gnu::always_inline]] inline bool AppendValue(Text& text, const Value& part) {
  switch (part.kind()) {
    case Value::Kind::Text:
      AppendText(text, part.View());
      return true;
    case Value::Kind::Number:
      AppendNumber(text, part.Number());
      return true;
    case Value::Kind::Null:
      return true;
    default:
      return false;
  }
}
// `+` with a text on the left, as `CalcAny` gives it, for a text that the caller gives up.
Value JoinToText(Value&& left, const Value& right);
// The same as `Calc`, for a left operand that the caller gives up: a text there may take the right one in place.
[[gnu::always_inline]] inline Value Calc(NodeKind operation, Value&& left, const Value& right, ScriptContext& context) {
  if (HasNumberRule(operation) && left.kind() == Value::Kind::Number && right.kind() == Value::Kind::Number)
    return CalcNumbers(operation, left.Number(), right.Number());
  if (operation == NodeKind::PLUS && left.IsText()) return JoinToText(std::move(left), right);
  return CalcAny(operation, left, right, context);
}
// The prefix operators PLUS, MINUS, NOT and TILDE.
Value CalcUnary(NodeKind operation, const Value& operand);
// `==`
bool LooselyEqual(const Value& left, const Value& right);
Text Typeof(const ScriptRunningMachine& srm, const Value& value);

}  // namespace quorvel::script
