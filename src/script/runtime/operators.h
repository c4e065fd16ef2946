#pragma once

#include "script/runtime/context.h"

// What the operators make of values that have been evaluated already.
namespace quorvel::script {

// Any two-operand operator except `&&` and `||`, by the kind of its node.
Value Calc(NodeKind operation, const Value& left, const Value& right, ScriptContext& context);
// The prefix operators PLUS, MINUS, NOT and TILDE.
Value CalcUnary(NodeKind operation, const Value& operand);
// `==`
bool LooselyEqual(const Value& left, const Value& right);
Text Typeof(const ScriptRunningMachine& srm, const Value& value);

}  // namespace quorvel::script
