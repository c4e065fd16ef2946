// The evaluators of calls and of `new`.

#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"

namespace quorvel::script {
namespace {

using enum NodeKind;

// Evaluates the arguments of a call node into `args`.
Task<Value> GetParameterList(const Node& call, ScriptContext& context, Form form, ValueList& args) {
  // Appends without clearing, so callers pass an empty list. A call with no argument list, or an
  // empty one, adds nothing.
  if (const Node* list = call.ChildOrNull(1)) {
    args.reserve(list->children.size());
    for (const NodePtr& child : list->children) {
      // Each argument finishes before the next one starts, so side effects run left to right, and
      // a throw leaves the later arguments unevaluated.
      Value argument = co_await ParseNode(*child, context, form);
      args.push_back(std::move(argument));
    }
  }
  co_return Value();
}

// A local variable that holds null does not hide a function of an enclosing scope.
Value LookUpCallee(const Node& name, ScriptContext& context) {
  Value callee = context.LookUp(name.text, name.slot_hint);
  if (!callee.IsNull() || !context.CurrentCallScope()) return callee;
  // The walk starts one scope out and stops at the first scope that has the name, even if the
  // value there is null.
  for (CallScope* scope = context.CurrentCallScope()->Outer.get(); scope; scope = scope->Outer.get()) {
    if (const Value* variable = scope->Variables.Find(name.text)) return *variable;
  }
  return {};
}

// Script and native functions pass. A null callee is reported by the name in the call, any other
// value by its own text.
void CheckCallee(const Node& call, ScriptContext& context, const Value& callee) {
  if (callee.As<FunctionObject>() || callee.As<NativeFunctionObject>()) return;
  throw context.CreateRuntimeError(call, callee.IsNull() ? "Function is not defined: " + call.Child(0).text.Utf8()
                                                         : "Object is not a function: " + ToText(callee).Utf8());
}

Value ReadMethod(const Node& call, ScriptContext& context, const AccessValue& member) {
  Value method = member.Get(context, call.slot_hint);
  if (!method.IsNull()) return method;
  // A host object's method is looked up under the name from `NameForHost`, so the error shows that
  // one.
  const Name name = member.target.As<HostObject>() ? NameForHost(context, member.identifier) : member.identifier;
  throw context.CreateRuntimeError(call, ToText(member.target).Utf8() + " has no method '" + name.Utf8() + "'");
}

// Gives the error being handled the position of the call that it is leaving, unless it has an error object already.
[[noreturn]] void RethrowAt(const Node& call, ScriptContext& context) {
  // The bare `throw` needs an exception in flight: call this only from a catch block, or the
  // program terminates. What matches neither handler below passes through unchanged.
  try {
    throw;
  } catch (QelScriptException& exception) {
    // As the error leaves nested calls, the innermost one sets the position and the outer ones
    // keep it.
    if (!exception.Error) exception.Error = context.CreateErrorObject(call, Text(exception.what()));
    throw;
  } catch (const std::exception& failure) {
    throw QelScriptRuntimeException(context.CreateErrorObject(call, Text(failure.what())), std::current_exception());
  }
}

// Tries the evaluated value, then a class registered under the name, then, if the mode allows, an
// imported host type. Only null moves on to the next source; a non-null value that is no function
// is an error.
Ref<AbstractFunctionObject> FindConstructor(const Node& creation, const Node& expression, Value value,
                                            ScriptContext& context) {
  ScriptRunningMachine& srm = context.Srm();
  const Name name = expression.kind == IDENTIFIER ? expression.text : Name(Text(KEY_UNDEFINED));
  if (value.IsNull()) value = srm.GetClass(name);
  if (value.IsNull() && srm.HasMode(AllowDirectAccess)) {
    if (const HostType* type = srm.Host.GetImportedTypeFromNamespaces(name.Utf8())) {
      value = MakeRef<TypedNativeFunctionObject>(*type, type->Name);
    }
  }
  if (auto* constructor = value.As<AbstractFunctionObject>()) return constructor;
  throw context.CreateRuntimeError(
      creation, (value.IsNull() ? "Constructor not found: " : "Constructor is not of function: ") + name.Utf8());
}

// The deepest call along the first children: in `new A(1).b(2)` it is `A(1)`.
const Node* FindConstructorCall(const Node& expression) {
  const Node* call = nullptr;
  for (const Node* node = &expression; node; node = node->ChildOrNull(0)) {
    Meter::Charge(1);
    // Later matches overwrite earlier ones, so the last call met is the deepest. The result is
    // null for `new A`.
    if (node->kind == FUNCTION_CALL) call = node;
  }
  return call;
}

// A copy of the chain of first children that leads to `call`, with `object` in that call's place.
NodePtr ReplaceCall(const Node& node, const Node& call, const Value& object) {
  // Nodes are compared by address, so `call` must lie on the chain of first children, as
  // `FindConstructorCall` ensures; otherwise the recursion would run past its end.
  if (&node == &call) {
    auto replaced = MakeNode<ReplacedCommonTree>(REPLACED_TREE);
    replaced->Object = object;
    return replaced;
  }
  Meter::Charge(node.children.size());
  auto copy = MakeNode(node.kind);
  *copy = node;
  // Only the copy changes. The original tree keeps its call, so evaluating it again constructs a
  // new object.
  copy->children[0] = ReplaceCall(node.Child(0), call, object);
  return copy;
}

// `expression` is what follows `new`; errors are reported at `creation`.
Task<Value> Construct(const Node& creation, const Node& expression, ScriptContext& context, Form form,
                      AccessValue* place) {
  const Node* call = FindConstructorCall(expression);
  const Node& named = call ? call->Child(0) : expression;
  const Value value = co_await ParseNode(named, context, form);
  const Ref<AbstractFunctionObject> constructor = FindConstructor(creation, named, value, context);
  ValueList args;
  // The constructor is already found here, so an unknown one fails before any argument has side
  // effects.
  if (call) co_await Evaluation(GetParameterList(*call, context, form, args));
  const Value object = context.CreateNewObject(*constructor, true, std::move(args));
  // `new A` and `new A(1)` end here. In `new A(1).b(2)` the call `A(1)` is not the whole
  // expression, so `.b(2)` is still to be evaluated on the object.
  if (!call || call == &expression) {
    if (place) place->target = object;
    co_return object;
  }
  // The copied tree lives in this coroutine's frame, so its evaluation is awaited here and not
  // handed back as a task that would outlive it.
  const NodePtr rest = ReplaceCall(expression, *call, object);
  if (place) co_return co_await Locate(*rest, context, form, *place);
  co_return co_await ParseNode(*rest, context, form);
}

// `new A(1) {b: 2}`
Task<Value> ConstructAndCombine(const Node& combination, ScriptContext& context, Form form, AccessValue* place) {
  // The members are evaluated before the object is constructed: in `new A(1) {b: 2}`, `{b: 2}`
  // comes before `A(1)`.
  const Value source = co_await ParseNode(combination.Child(1), context, form);
  const Value target =
      co_await Evaluation(Construct(combination.Child(0), combination.Child(0), context, form, nullptr));
  if (auto* members = source.As<ObjectValue>()) CombineObject(context, target, *members);
  if (place) place->target = target;
  co_return target;
}

}  // namespace

Task<Value> FunctionCallNodeParser(const Node& node, ScriptContext& context, Form form) {
  AccessValue place;
  if (node.Child(0).kind == IDENTIFIER) {
    place.target = LookUpCallee(node.Child(0), context);
  } else {
    co_await Locate(node.Child(0), context, form, place);
  }
  const bool is_method = place.kind == AccessValue::Kind::PropertyAccess;
  ValueList args;
  if (auto* host = is_method ? place.target.As<HostObject>() : nullptr) {
    if (!context.Srm().HasMode(AllowDirectAccess)) co_return Value();
    // The choice among host overloads depends on the argument values, so here they are evaluated
    // before the method is found.
    co_await Evaluation(GetParameterList(node, context, form, args));
    const HostMethod* method = FindHostMethodAmbiguous(*host, NameForHost(context, place.identifier), args);
    if (method) co_return CallHostMethod(context, *host, *method, args);
    args.clear();
  }
  Value callee = is_method ? ReadMethod(node, context, place) : place.Get(context, node.slot_hint);
  // Checked before the arguments of a script call are evaluated, so calling a non-function has
  // none of their side effects.
  CheckCallee(node, context, callee);
  // A method call gets its receiver as owner, a plain call the current `this`. The target is moved
  // only now because reading the callee above still needed it.
  Value owner = is_method ? std::move(place.target) : context.ThisObject();
  try {
    co_await Evaluation(GetParameterList(node, context, form, args));
    Evaluation call = Invoke(context, std::move(owner), std::move(callee), std::move(args), form, &node);
    // Awaited inside the try, as an error thrown while the call runs would otherwise miss the
    // handler that adds the position.
    co_return co_await call;
  } catch (...) {
    RethrowAt(node, context);
  }
}

// Not a coroutine itself: the returned task holds references to the node, the context and `place`,
// which must outlive it.
Task<Value> CreateObject(const Node& node, ScriptContext& context, Form form, AccessValue* place) {
  const Node& expression = node.Child(0);
  return expression.kind == COMBINE_OBJECT ? ConstructAndCombine(expression, context, form, place)
                                           : Construct(node, expression, context, form, place);
}

}  // namespace quorvel::script
