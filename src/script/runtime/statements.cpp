/*
 * Evaluates the control statements of a script: branches, loops, `return`, `throw`, `try` and
 * imports. Each evaluator is a coroutine that awaits its child nodes and passes `form` on to them
 * unchanged. A break or return travels upward as a signal on the resulting value, which the
 * enclosing loop reads, while a script error travels as a C++ exception. A loop swallows a break
 * but hands a return on with its value.
 */
#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/operators.h"

namespace quorvel::script {
namespace {

using enum NodeKind;

// Nothing but a boolean or a boolean object is accepted, so `for (;1;)` throws. The stop is looked
// at before the throw, so that a stopped machine ends its loop without an error.
bool TestHolds(const Node& loop, ScriptContext& context, const Value& test) {
  if (test.IsBoolean()) return test.IsTrue();
  if (context.Srm().IsForceStop()) return false;
  if (const auto* object = test.As<BooleanObject>()) return object->Boolean;
  throw context.CreateRuntimeError(loop, "only boolean expression can be used as test condition.");
}

// Binds the name of a `catch` clause while its block runs. A variable of that name is not restored afterwards.
class CatchVariable {
 public:
  CatchVariable(ScriptContext& context, const Node* name, Value value) : context_(context), name_(name) {
    if (name_) context_.SetVariable(name_->text, std::move(value));
  }
  CatchVariable(const CatchVariable&) = delete;
  ~CatchVariable() {
    if (name_) context_.RemoveVariable(name_->text);
  }

 private:
  ScriptContext& context_;
  const Node* name_;
};

// A value thrown by a script comes back as itself: after `throw 5` the clause gets 5. After `throw
// null` the custom object is null, so the clause gets the error object instead.
Value CaughtValue(const QelScriptException& exception) {
  if (!exception.Error) return MakeRef<ErrorObject>(Text(exception.what()));
  return exception.Error->CustomeErrorObject.IsNull() ? exception.Error : exception.Error->CustomeErrorObject;
}

void ImportHostType(const Node& node, HostInterop& host) {
  std::string space;
  for (std::size_t i = 0; i + 1 < node.children.size(); ++i) space += node.Child(i).text.Utf8();
  if (node.children.back()->kind == MUL) return host.ImportNamespace(space);
  if (space.ends_with('.')) space.pop_back();
  host.GetTypeFromAssembly(space, node.children.back()->text.Utf8());
}

}  // namespace

Task<Value> IfStatementNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value condition = co_await ParseNode(node.Child(0), context, form);
  // Any other condition runs neither branch, not even the `else`, and gives false: nothing is
  // converted to a boolean here.
  if (!condition.IsBoolean()) co_return false;
  const Node* branch = node.ChildOrNull(condition.IsTrue() ? 1 : 2);
  if (!branch) co_return Value();
  co_return co_await ParseNode(*branch, context, form);
}

// Only a `break` or `return` that stands directly in the body ends it, and reaching the end enters `default` even
// after a case has matched. Stories rely on both.
Task<Value> SwitchCaseStatementNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value selector = co_await ParseNode(node.Child(0), context, form);
  if (selector.IsNull()) co_return Value();
  bool running = false;
  bool default_entered = false;
  // Zero means no `default` so far, since child 0 is the selector.
  std::size_t default_label = 0;
  for (std::size_t i = 1; i < node.children.size(); ++i) {
    const Node& item = node.Child(i);
    Meter::Charge(1);
    if (item.kind == SWITCH_CASE_ELSE) {
      default_label = i;
    } else if (item.kind == SWITCH_CASE) {
      const Value label = co_await ParseNode(item.Child(0), context, form);
      running |= LooselyEqual(selector, label);
    } else if (running) {
      if (item.kind == BREAK) break;
      Value result = co_await ParseNode(item, context, form);
      if (item.kind == RETURN) co_return result;
    }
    // With the children selector, `case 1`, `a()`, `default`, `b()` and the selector 1, both calls
    // run, then `i` goes back to 3 and `b()` runs again. `default_entered` lets this happen once,
    // or the loop would never end.
    if (i + 1 == node.children.size() && default_label != 0 && !default_entered) {
      running = default_entered = true;
      i = default_label;
    }
  }
  co_return Value();
}

Task<Value> ForStatementNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Node* condition = node.Child(1).ChildOrNull(0);
  co_await ParseChildNodes(node.Child(0), context, form);
  while (!context.Srm().IsForceStop()) {
    if (condition) {
      const Value test = co_await ParseNode(*condition, context, form);
      if (!TestHolds(node, context, test)) break;
    }
    // A continue signal matches neither test below, so the loop goes on to its step.
    Value outcome = co_await ParseNode(node.Child(3).Child(0), context, form);
    if (outcome.signal() == Signal::Break) break;
    if (outcome.signal() == Signal::Return) co_return outcome;
    co_await ParseChildNodes(node.Child(2), context, form);
  }
  co_return Value();
}

// The variable takes the items in the awaiting form, but their positions in the blocking form. Stories rely on it.
Task<Value> ForEachStatementNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Name& name = node.Child(0).text;
  const bool local = node.ChildOrNull(3) && context.CurrentCallScope();
  const Value collection = co_await ParseNode(node.Child(1), context, form);
  const bool takes_items = form == Form::Awaiting || collection.As<HostDictionary>();
  Enumerator items(collection);
  for (int position = 0; !context.Srm().IsForceStop(); ++position) {
    std::optional<Value> item = items.Next();
    if (!item) break;
    // The enumerator still sets the number of rounds: over a list of two texts the blocking form
    // gives 0, then 1.
    if (!takes_items) item = position;
    if (local) {
      context.SetVariable(name, *item);
    } else {
      context.Srm().SetGlobalVariable(name, *item);
    }
    Value outcome = co_await ParseNode(node.Child(2), context, form);
    if (outcome.signal() == Signal::Break) break;
    if (outcome.signal() == Signal::Return) co_return outcome;
  }
  co_return Value();
}

Task<Value> ReturnNodeParser(const Node& node, ScriptContext& context, Form form) {
  Value value;
  if (!node.children.empty()) value = co_await ParseNode(node.Child(0), context, form);
  co_return std::move(value).WithSignal(Signal::Return);
}

// A `try` has either clause, never both. `finally` drops a script error, and its value replaces the block's.
Task<Value> TryCatchNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Node* cleanup = node.Child(2).ChildOrNull(0);
  // The handlers only store what they caught, because C++ allows no `co_await` inside a handler;
  // the clause runs after them.
  Value caught;
  std::exception_ptr host_failure;
  try {
    Value result = co_await ParseNode(node.Child(0), context, form);
    if (!cleanup) co_return result;
  } catch (const ScriptAbortedException&) {
    // Neither clause runs, so a script cannot outlive its budget by catching the abort.
    throw;
  } catch (const QelScriptException& exception) {
    caught = CaughtValue(exception);
  } catch (const std::exception&) {
    if (!cleanup) throw;
    host_failure = std::current_exception();
  }
  const CatchVariable variable(context, node.Child(1).ChildOrNull(1), std::move(caught));
  const Node& block = cleanup ? *cleanup : node.Child(1).Child(0);
  Value result = co_await ParseNode(block, context, form);
  // Reached only when the `finally` block ended normally; an error of its own replaces the host's.
  if (host_failure) std::rethrow_exception(host_failure);
  co_return result;
}

Task<Value> ThrowNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value thrown = co_await ParseNode(node.Child(0), context, form);
  const Ref<ErrorObject> error = context.CreateErrorObject(node, ToText(thrown));
  error->CustomeErrorObject = thrown;
  throw QelScriptRuntimeException(error);
}

Task<Value> ImportNodeParser(const Node& node, ScriptContext& context, Form form) {
  ScriptRunningMachine& srm = context.Srm();
  // A quoted text names a code file; anything else names a host type, and is passed over without
  // an error when the mode does not allow it.
  if (node.Child(0).kind == STRING_LITERATE) {
    const std::string path = ToUtf8(Unquoted(node.Child(0)));
    co_await srm.ImportCodeFile(path, context, form);
  } else if (srm.HasMode(AllowImportTypeInScript)) {
    ImportHostType(node, srm.Host);
  }
  co_return Value();
}

}  // namespace quorvel::script
