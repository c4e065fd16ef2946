#pragma once

#include "script/runtime/access.h"
#include "script/runtime/evaluation.h"
#include "script/runtime/machine.h"

// One evaluator for each kind of node. They read children by position, as the grammar lays them out. Those that
// evaluate other nodes are coroutines; the tree and the context that they refer to outlive them.
namespace quorvel::script {

// A node that stands for the object that `new` has just made, in a copy of the rest of the expression.
struct ReplacedCommonTree : Node {
  Value Object;
};

// ---- expressions.cpp ----
Task<Value> ArrayLiteralNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ObjectLiteralNodeParser(const Node& node, ScriptContext& context, Form form);
Value AnonymousFunctionNodeParser(const Node& node, ScriptContext& context);
// All two-operand operators except `&&` and `||`.
Evaluation ExpressionOperatorNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> BooleanOperatorNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ExprUnaryNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ExprConditionNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> TypeofNodeParser(const Node& node, ScriptContext& context, Form form);
// The branch of a `?:` node that its condition's value chooses.
const Node& ChooseBranch(const Node& node, ScriptContext& context, const Value& condition);
Name KeyOf(const Node& key);

// ---- places.cpp ----
// Evaluates a node without reading the place that it names, if it names one.
Evaluation Locate(const Node& node, ScriptContext& context, Form form, AccessValue& place);
Task<Value> PropertyAccessNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> IndexAccessNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> DeclarationNodeParser(const Node& node, ScriptContext& context, Form form);
Evaluation AssignmentNodeParser(const Node& node, ScriptContext& context, Form form);
// `++` and `--`, before or after their target.
Evaluation ExprIncrementNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> DeletePropertyNodeParser(const Node& node, ScriptContext& context, Form form);

// ---- statements.cpp ----
Task<Value> IfStatementNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> SwitchCaseStatementNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ForStatementNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ForEachStatementNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ReturnNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> TryCatchNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ThrowNodeParser(const Node& node, ScriptContext& context, Form form);
Task<Value> ImportNodeParser(const Node& node, ScriptContext& context, Form form);

// ---- calls.cpp ----
Task<Value> FunctionCallNodeParser(const Node& node, ScriptContext& context, Form form);
// With `place`, a result such as `new A().b` is left there unread.
Task<Value> CreateObject(const Node& node, ScriptContext& context, Form form, AccessValue* place);

// ---- tags.cpp ----
Task<Value> TagNodeParser(const Node& node, ScriptContext& context, Form form);
Value TemplateDefineNodeParser(const Node& node, ScriptContext& context);

}  // namespace quorvel::script
