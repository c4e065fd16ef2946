// The evaluators that read, write and delete variables, members and elements.

#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"

namespace quorvel::script {
namespace {

using enum NodeKind;
using Access = AccessValue::Kind;

// Names the variable where the owner is a plain name: for `a.b` with `a` null the message ends in
// ": a", and for any other owner in a full stop.
[[noreturn]] void ThrowNullOwner(const Node& access, ScriptContext& context, const std::string& message) {
  const Node& owner = access.Child(0);
  throw context.CreateRuntimeError(access, message + (owner.kind == IDENTIFIER ? ": " + owner.text.Utf8() : "."));
}

void CheckMemberOwner(const Node& node, ScriptContext& context, const Value& owner) {
  if (owner.IsNull()) ThrowNullOwner(node, context, "Attempt to access property of null or undefined object");
  // Lists of the host stay open to scripts in every mode, while other host objects need
  // `AllowDirectAccess`.
  const bool closed_host = owner.As<HostObject>() && !owner.As<HostList>() && !context.Srm().HasMode(AllowDirectAccess);
  if (!closed_host && !owner.IsNaNValue() && !owner.As<ExternalProperty>()) return;
  std::string message = "Attempt to access an object '" + ToText(owner).Utf8() + "' that is not of Object type.";
  if (closed_host) message += " To access Vorkan object, set the WorkMode to allow DirectAccess.";
  throw context.CreateRuntimeError(node, message);
}

// Both callers run this before they evaluate the index, so an index with side effects does not run
// for a null target.
void CheckIndexed(const Node& node, ScriptContext& context, const Value& target) {
  if (target.IsNull()) {
    throw context.CreateRuntimeError(node, "Attempt to access an array or object that is null or undefined.");
  }
}

AccessValue IndexedPlace(Value target, const Value& index) {
  // Arrays and host lists are tested before objects in general, where the index would become a
  // member name. So `list[1]` is element 1 and `object[1]` is the member "1".
  if (target.As<ArrayObject>() || target.As<HostList>())
    return {Access::ArrayAccess, std::move(target), {}, GetIntValue(index)};
  if (target.As<ObjectValue>()) return {Access::PropertyAccess, std::move(target), ConvertToString(index)};
  if (target.IsText()) return {Access::StringAccess, std::move(target), {}, GetIntValue(index)};
  if (index.IsText()) return {Access::PropertyAccess, std::move(target), index.GetText()};
  // Any other target with an index that is no text yields a place of kind `None`.
  return {};
}

Task<Value> AssignVariable(const Node& node, ScriptContext& context, Form form) {
  const Node& name = node.Child(0);
  // The table is chosen before the value is evaluated, which may end the link that led to it.
  const VariablePlace variable = context.FindVariable(name.text, name.slot_hint);
  // Holds the scope while the value is evaluated, as that may suspend or end the call that the
  // table belongs to.
  const Ref<CallScope> keep_alive = variable.scope;
  const Ref property = variable.value ? variable.value->As<ExternalProperty>() : nullptr;
  Value value = co_await ParseNode(node.Child(1), context, form);
  if (property) {
    // An `ExternalProperty` takes the value through its setter and stays in the table. Otherwise
    // the name is looked up again, not written through `variable.value`, because evaluating the
    // right side may have changed the table.
    property->SetNativeValue(&context.GlobalObject(), value);
  } else if (Value* stored = variable.table.Find(name.text, name.slot_hint)) {
    *stored = value;
  } else {
    variable.table.Set(name.text, value);
  }
  co_return value;
}

Task<Value> AssignPlace(const Node& node, ScriptContext& context, Form form) {
  AccessValue place;
  // The left side is located first, so in `f().x = g()` the call of `f` runs before that of `g`.
  co_await Locate(node.Child(0), context, form, place);
  Value value = co_await ParseNode(node.Child(1), context, form);
  if (place.kind != Access::None) {
    place.Set(context, value);
  } else if (context.CurrentCallScope()) {
    context.SetVariable(node.Child(0).text, value);
  }
  co_return value;
}

// Computes the new number without storing it. `Child(1)` holds the operator, and whatever is not
// INCREMENT steps down by 1.
double Stepped(const Node& node, ScriptContext& context, const Value& old) {
  if (!old.IsPrimitiveNumber()) {
    throw context.CreateRuntimeError(node, "only number can be used as increment or decrement statement.");
  }
  return old.Number() + (node.Child(1).kind == INCREMENT ? 1 : -1);
}

Value StepVariable(const Node& node, ScriptContext& context) {
  Value* stored = context.FindVariable(node.Child(0).text, node.Child(0).slot_hint).value;
  // A name that is not found gives an empty value, for which `Stepped` throws, so `stored` is
  // never null where it is written through. Nothing is awaited in between, so the pointer stays
  // good.
  Value old = stored ? *stored : Value();
  const double stepped = Stepped(node, context, old);
  *stored = stepped;
  // With `x` at 5, both forms store 6, but `++x` gives 6 and `x++` gives 5.
  return node.kind == PRE_UNARY_STEP ? Value(stepped) : old;
}

Task<Value> StepPlace(const Node& node, ScriptContext& context, Form form) {
  AccessValue place;
  // The place is located once and used for both the read and the write, so the index in `a[f()]++`
  // is evaluated only once.
  co_await Locate(node.Child(0), context, form, place);
  if (place.kind == Access::None) {
    throw context.CreateRuntimeError(
        node, "only property, indexer, and variable can be used as increment or decrement statement.");
  }
  Value old = place.Get(context, node.slot_hint);
  // A member or element that is null counts as 0, unlike a variable, so `o.n++` on a null `n`
  // stores 1 and gives 0. This must precede `Stepped`, which rejects null.
  if (old.IsNull()) old = 0;
  const double stepped = Stepped(node, context, old);
  place.Set(context, stepped);
  co_return node.kind == PRE_UNARY_STEP ? stepped : old.Number();
}

Task<Value> FindPlace(const Node& node, ScriptContext& context, Form form, AccessValue& place) {
  if (node.kind != PROPERTY_ACCESS && node.kind != ARRAY_ACCESS && node.kind != CONDITION) {
    // An expression that is no place is still evaluated. Its value goes into `target` while `kind`
    // is left alone, which is how callers that start from `None` recognise it.
    place.target = co_await ParseNode(node, context, form);
    co_return Value();
  }
  Value first = co_await ParseNode(node.Child(0), context, form);
  if (node.kind == CONDITION) {
    // The chosen branch is itself located, so `(c ? a.x : b.x) = 1` writes to the member of one
    // branch and never evaluates the other.
    co_await Locate(ChooseBranch(node, context, first), context, form, place);
  } else if (node.kind == PROPERTY_ACCESS) {
    CheckMemberOwner(node, context, first);
    place = {Access::PropertyAccess, std::move(first), node.Child(1).text};
  } else {
    CheckIndexed(node, context, first);
    const Value index = co_await ParseNode(node.Child(1), context, form);
    place = IndexedPlace(std::move(first), index);
  }
  co_return Value();
}

}  // namespace

// `place` is filled in while the returned evaluation runs, so the caller must keep it alive until
// that has been awaited. On a forced stop it is left untouched.
Evaluation Locate(const Node& node, ScriptContext& context, Form form, AccessValue& place) {
  Budget::Spend(1);
  if (context.Srm().IsForceStop()) return Value();
  return node.kind == CREATE ? CreateObject(node, context, form, &place) : FindPlace(node, context, form, place);
}

Task<Value> PropertyAccessNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Value owner = co_await ParseNode(node.Child(0), context, form);
  CheckMemberOwner(node, context, owner);
  co_return PropertyAccessHelper::GetProperty(context, owner, node.Child(1).text, node.slot_hint);
}

Task<Value> IndexAccessNodeParser(const Node& node, ScriptContext& context, Form form) {
  Value target = co_await ParseNode(node.Child(0), context, form);
  CheckIndexed(node, context, target);
  const Value index = co_await ParseNode(node.Child(1), context, form);
  // Reads choose the kind of access by the same function as writes do, so `a[i]` means the same on
  // both sides of `=`.
  co_return IndexedPlace(std::move(target), index).Get(context, node.slot_hint);
}

Task<Value> DeclarationNodeParser(const Node& node, ScriptContext& context, Form form) {
  // The cast is unchecked, so this evaluator may only be given a `VariableDefineNode`.
  const VariableInfo& variable = *static_cast<const VariableDefineNode&>(node).Variable;
  Value value;
  if (variable.HasInitialValue()) value = co_await ParseNode(*variable.InitialValueTree, context, form);
  // Without an initial value the variable is still set, to an empty value.
  context.SetVariable(variable.Name, value);
  co_return value;
}

Evaluation AssignmentNodeParser(const Node& node, ScriptContext& context, Form form) {
  return node.Child(0).kind == IDENTIFIER ? AssignVariable(node, context, form) : AssignPlace(node, context, form);
}

Evaluation ExprIncrementNodeParser(const Node& node, ScriptContext& context, Form form) {
  // Stepping a variable evaluates no further node, so it finishes at once without a coroutine.
  if (node.Child(0).kind == IDENTIFIER) return StepVariable(node, context);
  return StepPlace(node, context, form);
}

Task<Value> DeletePropertyNodeParser(const Node& node, ScriptContext& context, Form form) {
  const Node& operand = node.Child(0);
  // A plain name is removed from the global object only, and the result tells what that removal
  // reported.
  if (operand.kind == IDENTIFIER) co_return context.GlobalObject().RemoveOwnProperty(operand.text);
  // Any other operand, `a[0]` included, gives false without being evaluated.
  if (operand.kind != PROPERTY_ACCESS) co_return false;
  const Value owner = co_await ParseNode(operand.Child(0), context, form);
  if (owner.IsNull()) ThrowNullOwner(operand, context, "Attmpt to delete property from null or undefined object");
  auto* object = owner.As<ObjectValue>();
  if (!object) throw HostError("delete needs an object, not '" + ToText(owner).Utf8() + "'.");
  object->RemoveOwnProperty(operand.Child(1).text);
  // True whether or not the member existed, as the result of the removal is not looked at.
  co_return true;
}

}  // namespace quorvel::script
