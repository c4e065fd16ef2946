/*
 * Applies the script operators to operands of mixed kinds. `CalcAny` picks a rule by the kind of
 * the node, and within a rule the order of the tests decides the result, since an operand may fit
 * several of them. The four ordering operators share one comparison that gives a partial order, in
 * which unordered makes each of them false. `==` sends numbers, null and NaN to the strict
 * comparison at once, compares as text where a string takes part, and otherwise unboxes both sides
 * first. Work that grows with the operands, such as `^` on objects, is charged to `Meter` as it is
 * done.
 */
#include "script/runtime/operators.h"

#include <cmath>
#include <compare>
#include <typeinfo>

#include "script/runtime/access.h"
#include "script/runtime/conversions.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

using enum NodeKind;
using Kind = Value::Kind;
using Order = std::partial_ordering;

constexpr double kRealNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kShiftCountMask = 31;

bool BothNumbers(const Value& left, const Value& right) {
  return left.IsPrimitiveNumber() && right.IsPrimitiveNumber();
}
bool EitherNumber(const Value& left, const Value& right) {
  return left.IsPrimitiveNumber() || right.IsPrimitiveNumber();
}
bool EitherFloat(const Value& left, const Value& right) {
  return left.kind() == Kind::Float || right.kind() == Kind::Float;
}

// Of a number or a `NumberObject`.
std::optional<double> UnwrappedNumber(const Value& value) {
  if (value.IsPrimitiveNumber()) return value.Number();
  const auto* object = value.As<NumberObject>();
  return object ? std::optional(object->Number) : std::nullopt;
}

// The exact type is compared, so an object of a derived class gives null here and `+` does not
// merge its members.
ObjectValue* AsPlainObject(const Value& value) {
  auto* object = value.As<ObjectValue>();
  return object && typeid(*object) == typeid(ObjectValue) ? object : nullptr;
}

// What `+` and `-` do with null and with the NaN value.
std::optional<Value> SpecialSum(const Value& left, const Value& right) {
  // The callers have dealt with two plain numbers before, so a numeric pair that gets past the
  // null tests holds at least one NaN value. Two nulls give null.
  if (left.IsNull()) return right;
  if (right.IsNull()) return left;
  const auto numeric = [](const Value& value) { return value.IsNaNValue() || value.IsPrimitiveNumber(); };
  return numeric(left) && numeric(right) ? std::optional(Value::NaN()) : std::nullopt;
}

Value Concatenation(const Value& left, const Value& right) {
  const Text first = ToText(left), second = ToText(right);
  CheckTextLength(first.size() + second.size());
  return Text::Join(first, second.View(), kMaxTextLength);
}

Value Plus(const Value& left, const Value& right, ScriptContext& context) {
  if (BothNumbers(left, right)) return left.Number() + right.Number();
  // Building text is the most common use after sums; only a null operand is not joined.
  if (left.IsText() || right.IsText()) {
    if (left.IsNull() || right.IsNull()) return left.IsNull() ? right : left;
    return Concatenation(left, right);
  }
  if (auto special = SpecialSum(left, right)) return *special;
  // A plain number and a `NumberObject` add up, so 1 and a boxed 2 give 3. Two `NumberObject`s
  // have no plain number between them and go on to be joined as text.
  if (EitherNumber(left, right)) {
    if (const auto a = UnwrappedNumber(left), b = UnwrappedNumber(right); a && b) return *a + *b;
  }
  if (AsPlainObject(left) && AsPlainObject(right)) {
    // The members go into a new object, the left operand's first, so neither operand serves as the
    // target.
    Value merged = context.CreateNewObject();
    CombineObject(context, merged, *AsPlainObject(left));
    CombineObject(context, merged, *AsPlainObject(right));
    return merged;
  }
  return Concatenation(left, right);
}

Value Minus(const Value& left, const Value& right) {
  if (BothNumbers(left, right)) return left.Number() - right.Number();
  if (auto special = SpecialSum(left, right)) return *special;
  const auto *later = left.As<DateObject>(), *earlier = right.As<DateObject>();
  if (later && earlier) return later->MillisecondsSince(*earlier);
  if (!EitherNumber(left, right)) return kRealNaN;
  // A date stands for its ticks when the other side is a number. An operand that is neither makes
  // its side NaN, which carries through the subtraction.
  return (later ? later->Ticks() : UnwrappedNumber(left).value_or(kRealNaN)) -
         (earlier ? earlier->Ticks() : UnwrappedNumber(right).value_or(kRealNaN));
}

// `*`, `/` and `%`, for which whatever is not a number counts as 0.
Value MathCalc(NodeKind operation, const Value& left, const Value& right) {
  // This must come before the conversions below, which would turn a NaN value into 0.
  if (left.IsNaNValue() || right.IsNaNValue()) return Value::NaN();
  // A `NumberObject` is not unwrapped here and counts as 0, unlike in `+`. So "x" * 5 gives 0, and
  // 6 / "x" divides by zero and gives infinity.
  const double a = left.IsPrimitiveNumber() ? left.Number() : 0;
  const double b = right.IsPrimitiveNumber() ? right.Number() : 0;
  if (operation == MOD) return Remainder(a, b);
  const double result = operation == MUL ? a * b : a / b;
  // 0 / 0 and infinity times 0 end here as the NaN value.
  return std::isnan(result) ? Value::NaN() : Value(result);
}

Value Bitwise(NodeKind operation, const Value& left, const Value& right) {
  // Characters pass `BothNumbers`, so they have to be turned away by a test of their own.
  if (!BothNumbers(left, right) || left.kind() == Kind::Character || right.kind() == Kind::Character)
    return Value::NaN();
  const std::int64_t a = ConvertToInt64(left), b = ConvertToInt64(right);
  return Value::Long(operation == AND ? a & b : a | b);
}

// Of two objects it gives the left one's members that the right one has too.
Value Xor(const Value& left, const Value& right, ScriptContext& context) {
  constexpr int kStepsPerMember = 8;
  // Only two `Long` operands are combined bit by bit. `&` and `|` give that kind, so (6 | 0) ^ (3
  // | 0) gives 5.
  if (left.kind() == Kind::Long && right.kind() == Kind::Long) return Value::Long(left.Whole() ^ right.Whole());
  auto *source = left.As<ObjectValue>(), *filter = right.As<ObjectValue>();
  if (!source || !filter) return Value::NaN();
  const Ref<ObjectValue> shared = context.CreateNewObject();
  for (const Name& name : source->MemberNames()) {
    // Charged for each member of the left object, shared or not, as each one is looked up in the
    // right object. {a: 1, b: 2} ^ {b: 9} charges 16 steps and gives {b: 2}.
    Meter::Charge(kStepsPerMember);
    if (filter->HasOwnProperty(name)) shared->SetOwnProperty(name, source->GetOwnProperty(name));
  }
  return shared;
}

Value Shift(NodeKind operation, const Value& left, const Value& right) {
  const std::optional<int> bits = TryConvertToInt32(left), count = TryConvertToInt32(right);
  if (!bits || !count) return 0;
  // The mask keeps the count within 0 to 31, as C++ leaves a negative count or one of 32 and more
  // undefined for an `int`. So 1 << 33 shifts by 1 and gives 2.
  return operation == LSHIFT ? *bits << (*count & kShiftCountMask) : *bits >> (*count & kShiftCountMask);
}

// Both sides are narrowed, because a float widened to double seldom matches the double it came
// from: the float 0.1 equals the number 0.1 here but would not as a double.
Order CompareAsFloats(const Value& left, const Value& right) {
  return static_cast<float>(ConvertToDouble(left)) <=> static_cast<float>(ConvertToDouble(right));
}

Order CompareNumbers(const Value& left, const Value& right) {
  return EitherFloat(left, right) ? CompareAsFloats(left, right) : left.Number() <=> right.Number();
}

// Only `<` reads a text as a number, and only `>` and `>=` convert anything to meet a float.
Order Compare(NodeKind operation, const Value& left, const Value& right) {
  if (BothNumbers(left, right)) return CompareNumbers(left, right);
  if (EitherFloat(left, right) && (operation == GREAT_THAN || operation == GREAT_EQUALS))
    return CompareAsFloats(left, right);
  if (IsPrimitiveString(left) && IsPrimitiveString(right))
    return CompareTexts(ToText(left).View(), ToText(right).View()) <=> 0;
  // Past this point at least one operand is a plain number, so only the other may need to be read
  // as one.
  if (!EitherNumber(left, right)) return Order::unordered;
  // "5" < 10 reads the text and is true, while "5" <= 10 finds no number in it, stays unordered
  // and is false.
  const auto a = operation == LESS_THAN ? TryGetNumberValue(left) : UnwrappedNumber(left);
  const auto b = operation == LESS_THAN && right.IsText() ? TryGetNumberValue(right) : UnwrappedNumber(right);
  return a && b ? *a <=> *b : Order::unordered;
}

bool StrictlyEqual(const Value& left, const Value& right) {
  // Numbers are compared by value before the kinds are, so numbers of different kinds can still be
  // strictly equal.
  if (BothNumbers(left, right)) return std::is_eq(CompareNumbers(left, right));
  if (left.kind() != right.kind()) return false;
  if (left.IsText()) return TextsEqual(left.View(), right.View());
  // Objects are equal by identity, not by their members.
  return left.IsTrue() == right.IsTrue() && CellOf(left) == CellOf(right);
}

bool HostInstanceOf(const HostObject& object, const TypedNativeFunctionObject& constructor) {
  const HostType* type = constructor.Type;
  while (type && type != object.Type()) type = type->Base;
  return type != nullptr;
}

bool InstanceOf(const Value& value, const Value& function, const ScriptRunningMachine& srm) {
  const auto* constructor = function.As<AbstractFunctionObject>();
  // A right operand that is no function gives false rather than an error, and so does null on the
  // left.
  if (!constructor || value.IsNull()) return false;
  // Texts, numbers and booleans have no prototype links to follow, so the function must be the
  // very built-in one for their kind.
  if (value.IsText()) return constructor == srm.Builtins().StringFunction.get();
  if (value.IsPrimitiveNumber()) return constructor == srm.Builtins().NumberFunction.get();
  if (value.IsBoolean()) return constructor == srm.Builtins().BooleanFunction.get();
  if (const auto* typed = function.As<TypedNativeFunctionObject>();
      typed && value.As<HostObject>() && srm.HasMode(AllowDirectAccess)) {
    return HostInstanceOf(*value.As<HostObject>(), *typed);
  }
  ObjectValue* object = value.As<ObjectValue>();
  if (!object) throw HostError("instanceof needs an object, not '" + ToText(value).Utf8() + "'.");
  // Follows the prototype links until an object made by `constructor` is found or the links end.
  // Scripts may link objects in a circle, which `path` notices and ends as not found.
  for (CycleDetector path; object && object->Constructor.get() != constructor;) {
    const Value* link = object->Members.Find(KEY_PROTO);
    object = link && !path.Revisits(*link) ? link->As<ObjectValue>() : nullptr;
  }
  return object != nullptr;
}

}  // namespace

double RemainderOfAny(double dividend, double divisor) {
  // Charged before the division, by the size of the quotient: 7.5 % 2 costs 4 steps and 1e300 % 3
  // costs 500. A zero divisor with any dividend above zero in size counts as large too.
  Meter::Charge(std::abs(dividend) > std::abs(divisor) * kLargeQuotient ? kStepsPerLargeRemainder : kStepsPerRemainder);
  return std::fmod(dividend, divisor);
}

double RemainderOutOfLine(double dividend, double divisor) { return Remainder(dividend, divisor); }

bool LooselyEqual(const Value& left, const Value& right) {
  // Null and NaN must not reach the text comparison below, where their text could equal a
  // string's.
  if (BothNumbers(left, right) || left.IsNull() || right.IsNull() || left.IsNaNValue() || right.IsNaNValue()) {
    return StrictlyEqual(left, right);
  }
  // A number is turned into text here, not the text into a number, so 5 == "5" is true and 5 ==
  // "05" is false.
  if (IsPrimitiveString(left) || IsPrimitiveString(right)) return TextsEqual(ToText(left).View(), ToText(right).View());
  return StrictlyEqual(UnboxAnything(left), UnboxAnything(right));
}

Value CalcAny(NodeKind operation, const Value& left, const Value& right, ScriptContext& context) {
  switch (operation) {
    case PLUS:
      return Plus(left, right, context);
    case MINUS:
      return Minus(left, right);
    case MUL:
    case DIV:
    case MOD:
      return MathCalc(operation, left, right);
    case AND:
    case OR:
      return Bitwise(operation, left, right);
    case XOR:
      return Xor(left, right, context);
    case LSHIFT:
    case RSHIFT:
      return Shift(operation, left, right);
    case EQUALS:
      return LooselyEqual(left, right);
    case NOT_EQUALS:
      return !LooselyEqual(left, right);
    case STRICT_EQUALS:
      return StrictlyEqual(left, right);
    case STRICT_NOT_EQUALS:
      return !StrictlyEqual(left, right);
    // None of these four may be written as the negation of another, because an unordered pair
    // makes all of them false.
    case GREAT_THAN:
      return std::is_gt(Compare(operation, left, right));
    case GREAT_EQUALS:
      return std::is_gteq(Compare(operation, left, right));
    case LESS_THAN:
      return std::is_lt(Compare(operation, left, right));
    case LESS_EQUALS:
      return std::is_lteq(Compare(operation, left, right));
    case INSTANCEOF:
      return InstanceOf(left, right, context.Srm());
    default:
      return {};
  }
}

Value JoinToText(Value&& left, const Value& right) {
  // A text or a number on the right, the common parts of a text built up, is joined without a text of its own.
  const Value::Kind kind = right.kind();
  // `AppendValue` handles exactly these three kinds, so its result needs no check below. Null
  // appends nothing, which matches `Plus`.
  if (kind != Kind::Text && kind != Kind::Number && kind != Kind::Null) return Concatenation(left, right);
  Text text = std::move(left).TakeText();
  AppendValue(text, right);
  return text;
}

Value CalcUnary(NodeKind operation, const Value& operand) {
  // Null stays null under every prefix operator, `!` and `~` included.
  if (operand.IsNull()) return {};
  switch (operation) {
    case MINUS:
      // Negated as unsigned, since the smallest 64-bit integer has no positive counterpart and
      // signed negation would overflow. It wraps to itself.
      if (operand.kind() == Kind::Long)
        return Value::Long(static_cast<std::int64_t>(-static_cast<std::uint64_t>(operand.Whole())));
      return operand.kind() == Kind::Number ? Value(-operand.Number()) : Value();
    case NOT:
      // Only a boolean can be negated, so !0 gives null rather than true.
      return operand.IsBoolean() ? Value(!operand.IsTrue()) : Value();
    case TILDE:
      return Value::Long(~ConvertToInt64(operand));
    default:
      return operand;
  }
}

Text Typeof(const ScriptRunningMachine& srm, const Value& value) {
  if (value.IsNull()) return Text(u"null");
  if (value.IsBoolean()) return Text(u"boolean");
  if (value.IsPrimitiveNumber() || value.IsNaNValue()) return Text(u"number");
  if (value.IsText()) return Text(u"string");
  // A function is an `ObjectValue` as well, so it is told apart inside this test.
  if (value.As<ObjectValue>()) return Text(value.As<AbstractFunctionObject>() ? u"function" : u"object");
  return Text(srm.HasMode(AllowDirectAccess) ? u"native object" : u"unknown");
}

}  // namespace quorvel::script
