/*
 * Evaluates a syntax tree by sending each node to the parser for its kind. `ParseNode` answers
 * simple nodes at once and passes the others on, and these may come back to it for their children
 * through `ParseChildNodes` or `Sequence`. Control flow travels as a signal on the returned value,
 * so whoever evaluates several nodes in a row has to look at it after each one.
 */
#include "script/runtime/evaluation.h"

#include "script/runtime/evaluators.h"

namespace quorvel::script {
namespace {

using enum NodeKind;

Value ConstantOf(const Node& literal) {
  switch (literal.kind) {
    case CONST_VALUE: {
      const auto& constant = static_cast<const ConstValueNode&>(literal).ConstValue;
      const double* number = std::get_if<double>(&constant);
      return number ? Value(*number) : Value(std::get<Text>(constant));
    }
    case LIT_TRUE:
      return true;
    case LIT_FALSE:
      return false;
    case LIT_NAN:
      return Value::NaN();
    // Any other literal is null.
    default:
      return {};
  }
}

Task<Value> Sequence(const Node& node, ScriptContext& context, Form form) {
  Value last;
  for (const NodePtr& child : node.children) {
    last = co_await ParseNode(*child, context, form);
    // A break, continue or other signal skips the remaining statements. The value is returned with
    // its signal still on it, so that the enclosing construct can act on it.
    if (last.signal() != Signal::None) break;
  }
  co_return last;
}

}  // namespace

Evaluation ParseNode(const Node& node, ScriptContext& context, Form form) {
  // Every node costs a step before anything else happens, so even a loop with an empty body uses
  // up the budget as long as its nodes pass through here.
  Budget::Spend(1);
  // Once the machine is told to stop, each further node yields null without being evaluated.
  if (context.Srm().IsForceStop()) return Value();
  switch (node.kind) {
    case CONST_VALUE:
      // The literal is read straight from the child, without another `ParseNode`, so a constant
      // costs one step and not two.
      return ConstantOf(node.Child(0));
    case IDENTIFIER:
      // The name of the global object is tested before the lookup, so a variable of the same name
      // cannot hide it.
      return node.text == GLOBAL_VARIABLE_NAME ? Value(&context.GlobalObject())
                                               : context.LookUp(node.text, node.slot_hint);
    case THIS:
      return context.ThisObject();
    case BREAK:
      // The signal rides on an otherwise empty value.
      return Value().WithSignal(Signal::Break);
    case CONTINUE:
      return Value().WithSignal(Signal::Continue);
    case REPLACED_TREE:
      // The node already carries its result, so nothing is evaluated.
      return static_cast<const ReplacedCommonTree&>(node).Object;
    case ARRAY_LITERAL:
      return ArrayLiteralNodeParser(node, context, form);
    case OBJECT_LITERAL:
      return ObjectLiteralNodeParser(node, context, form);
    case ANONYMOUS_FUNCTION:
      return AnonymousFunctionNodeParser(node, context);

    case PLUS:
    case MINUS:
    case MUL:
    case DIV:
    case MOD:
    case AND:
    case OR:
    case XOR:
    case LSHIFT:
    case RSHIFT:
    case EQUALS:
    case NOT_EQUALS:
    case STRICT_EQUALS:
    case STRICT_NOT_EQUALS:
    case GREAT_THAN:
    case GREAT_EQUALS:
    case LESS_THAN:
    case LESS_EQUALS:
    case INSTANCEOF:
      return ExpressionOperatorNodeParser(node, context, form);
    case LOGICAL_AND:
    case LOGICAL_OR:
      return BooleanOperatorNodeParser(node, context, form);
    case PRE_UNARY:
      return ExprUnaryNodeParser(node, context, form);
    case CONDITION:
      return ExprConditionNodeParser(node, context, form);
    case TYPEOF:
      return TypeofNodeParser(node, context, form);

    case PROPERTY_ACCESS:
      return PropertyAccessNodeParser(node, context, form);
    case ARRAY_ACCESS:
      return IndexAccessNodeParser(node, context, form);
    case LOCAL_DECLARE_ASSIGNMENT:
      return DeclarationNodeParser(node, context, form);
    case ASSIGNMENT:
      return AssignmentNodeParser(node, context, form);
    case PRE_UNARY_STEP:
    case POST_UNARY_STEP:
      return ExprIncrementNodeParser(node, context, form);
    case DELETE_PROP:
      return DeletePropertyNodeParser(node, context, form);

    case IF_STATEMENT:
      return IfStatementNodeParser(node, context, form);
    case SWITCH:
      return SwitchCaseStatementNodeParser(node, context, form);
    case FOR_STATEMENT:
      return ForStatementNodeParser(node, context, form);
    case FOREACH_STATEMENT:
      return ForEachStatementNodeParser(node, context, form);
    case RETURN:
      return ReturnNodeParser(node, context, form);
    case TRY_CATCH:
      return TryCatchNodeParser(node, context, form);
    case TRY_CATCH_TRHOW:
      return ThrowNodeParser(node, context, form);
    case IMPORT:
      return ImportNodeParser(node, context, form);

    case FUNCTION_CALL:
      return FunctionCallNodeParser(node, context, form);
    case CREATE:
      return CreateObject(node, context, form, nullptr);
    case TAG:
      return TagNodeParser(node, context, form);
    case TEMPLATE_DEFINE:
      return TemplateDefineNodeParser(node, context);

    // Kinds without a case of their own are treated as plain groups, whose children run in order.
    default:
      return ParseChildNodes(node, context, form);
  }
}

Evaluation ParseChildNodes(const Node& node, ScriptContext& context, Form form) {
  if (node.children.empty()) return Value();
  // A declaration's first child is only the word "var".
  const std::size_t statements = node.children.size() - (node.kind == DECLARATION);
  // A single statement is evaluated directly, without a coroutine around it. It is the last child
  // in both cases, with or without the word in front.
  return statements == 1 ? ParseNode(*node.children.back(), context, form) : Sequence(node, context, form);
}

}  // namespace quorvel::script
