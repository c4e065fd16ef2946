/*
 * Evaluates literals, function expressions, operators, `?:` and `typeof`. Each evaluator that
 * needs operands gets them from `ParseNode` in the form it was given, one after another from left
 * to right, and then combines them or stores them in a new object. Those that may have to wait are
 * coroutines, which hold only references to the node and the context, so both must outlive the
 * task.
 */
#include "script/runtime/evaluators.h"
#include "script/runtime/operators.h"

namespace quorvel::script {
namespace {

// Neither can wait, so an operator between two of them needs no coroutine.
bool IsConstantOrName(const Node& node) {
  return node.kind == NodeKind::CONST_VALUE || node.kind == NodeKind::IDENTIFIER;
}

Task<Value> AwaitOperands(const Node& node, ScriptContext& context, Form form) {
  const Value left = co_await ParseNode(node.Child(0), context, form);
  const Value right = co_await ParseNode(node.Child(1), context, form);
  co_return Calc(node.kind, left, right, context);
}

}  // namespace

Task<Value> ArrayLiteralNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Ref<ArrayObject> array = context.CreateNewArray();
  for (const NodePtr& child : node.children) {
    Value element = co_await ParseNode(*child, context, form);
    array->Add(std::move(element));
  }
  co_return array;
}

Name KeyOf(const Node& key) { return key.kind == NodeKind::STRING_LITERATE ? Name(Text(Unquoted(key))) : key.text; }

Task<Value> ObjectLiteralNodeParser(const Node& node, ScriptContext& context, Form form) {
  // Children alternate between key and value, so four of them give pairs at 0 and 2. Rejecting an
  // odd count first keeps `i + 1` in range and runs no value of a malformed literal.
  if (node.children.size() % 2 != 0)
    throw context.CreateRuntimeError(node, "object literal should be key/value paired.");
  const Ref<ObjectValue> object = context.CreateNewObject();
  for (std::size_t i = 0; i < node.children.size(); i += 2) {
    Value value = co_await ParseNode(node.Child(i + 1), context, form);
    object->SetOwnProperty(KeyOf(node.Child(i)), std::move(value));
  }
  co_return object;
}

Value AnonymousFunctionNodeParser(const Node& node, ScriptContext& context) {
  const Ref<FunctionObject> function =
      CreateAndInitFunction(context, static_cast<const FunctionDefineNode&>(node).Function);
  // Ties the function to the call that is running when the expression is evaluated.
  function->Closure = context.CurrentCallScope();
  return function;
}

Evaluation ExpressionOperatorNodeParser(const Node& node, ScriptContext& context, Form form) {
  // `a + 1` is computed here without a coroutine, while `a + b * 2` goes to `AwaitOperands`
  // because its right operand is itself an operator.
  if (!IsConstantOrName(node.Child(0)) || !IsConstantOrName(node.Child(1))) return AwaitOperands(node, context, form);
  // A statement of its own, so that the left operand is evaluated before the right.
  const Value left = ParseNode(node.Child(0), context, form).Finish();
  return Calc(node.kind, left, ParseNode(node.Child(1), context, form).Finish(), context);
}

Task<Value> BooleanOperatorNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value left = co_await ParseNode(node.Child(0), context, form);
  // A left operand that is no truth value gives false for both operators, and the right one is not
  // run: `1 || true` is false.
  if (!left.IsBoolean()) co_return false;
  // Short-circuits both operators in one comparison: true decides `||` and false decides `&&`. For
  // `false && x`, both sides are false, so `x` is skipped.
  if (left.IsTrue() == (node.kind == NodeKind::LOGICAL_OR)) co_return left;
  const Value right = co_await ParseNode(node.Child(1), context, form);
  co_return right.IsTrue();
}

Task<Value> ExprUnaryNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value operand = co_await ParseNode(node.Child(1), context, form);
  // Child 0 is only read for the operator's kind; the operand is child 1.
  co_return CalcUnary(node.Child(0).kind, operand);
}

const Node& ChooseBranch(const Node& node, ScriptContext& context, const Value& condition) {
  if (!condition.IsBoolean()) {
    throw context.CreateRuntimeError(node, "only boolean expression can be used for conditional expression.");
  }
  return node.Child(condition.IsTrue() ? 1 : 2);
}

Task<Value> ExprConditionNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value condition = co_await ParseNode(node.Child(0), context, form);
  // After a stop the condition may be empty, which `ChooseBranch` would report as an error.
  if (context.Srm().IsForceStop()) co_return Value();
  co_return co_await ParseNode(ChooseBranch(node, context, condition), context, form);
}

Task<Value> TypeofNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value operand = co_await ParseNode(node.Child(0), context, form);
  co_return Typeof(context.Srm(), operand);
}

}  // namespace quorvel::script
