#pragma once

#include <cmath>

#include "script/runtime/context.h"

// What the operators make of values that have been evaluated already.
namespace quorvel::script {

// `%` of two numbers.
double Remainder(double dividend, double divisor);

// Any two-operand operator except `&&` and `||`, by the kind of its node, for operands of every kind.
Value CalcAny(NodeKind operation, const Value& left, const Value& right, ScriptContext& context);

// The same. Two plain numbers are the most common operands, and need neither the rules for other kinds nor a call.
[[gnu::always_inline]] inline Value Calc(NodeKind operation, const Value& left, const Value& right,
                                         ScriptContext& context) {
  if (left.kind() == Value::Kind::Number && right.kind() == Value::Kind::Number) {
    const double a = left.Number(), b = right.Number();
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
      case NodeKind::MUL:
      case NodeKind::DIV: {
        // A product or quotient that is not a number is the NaN value, as for any other operands.
        const double result = operation == NodeKind::MUL ? a * b : a / b;
        return std::isnan(result) ? Value::NaN() : Value(result);
      }
      default:
        break;
    }
  }
  return CalcAny(operation, left, right, context);
}
// The prefix operators PLUS, MINUS, NOT and TILDE.
Value CalcUnary(NodeKind operation, const Value& operand);
// `==`
bool LooselyEqual(const Value& left, const Value& right);
Text Typeof(const ScriptRunningMachine& srm, const Value& value);

}  // namespace quorvel::script
