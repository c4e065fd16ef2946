// The parts of the evaluators that neither form waits in, and the public entry to both forms.

#include "script/runtime/evaluators.h"

#include <algorithm>

#include "script/runtime/conversions.h"
#include "script/runtime/host_objects.h"

namespace quorvel::script {

using enum NodeKind;

// The blocking form's value is wrapped in an `Evaluation` that is ready at once, so a caller may
// finish or await the result of either form alike.
Evaluation ParseNode(const Node& node, ScriptContext& context, Form form) {
  return form == Form::Blocking ? Evaluation(blocking::Evaluate(node, context)) : awaiting::Evaluate(node, context);
}

// `Enter` has charged the step before it calls this. False makes the evaluators give an empty
// value without running the node.
bool EnterWhenDue(const Node& node, ScriptContext& context) {
  Budget::CheckIfDue();
  context.Reached(node);
  return !context.Srm().IsForceStop();
}

// Gives the error being handled the position of the call that it is leaving, unless it has an error object already.
void RethrowAt(const Node& call, ScriptContext& context) {
  // Throwing the current error anew lets the handlers below sort it by type. With no error being
  // handled, this would end the program. An error that matches neither handler leaves unchanged.
  try {
    throw;
  } catch (QelScriptException& exception) {
    context.PlaceError(exception, call.line, call.column);
    throw;
  } catch (const std::exception& failure) {
    // A `HostError` that carries an error object keeps it; any other failure gets a new one,
    // placed at `call`, with its `what()` as the message.
    const auto* placed = dynamic_cast<const HostError*>(&failure);
    Ref<ErrorObject> error =
        placed && placed->Error ? placed->Error : context.CreateErrorObject(call, Text(failure.what()));
    // The original exception goes along as the cause.
    throw QelScriptRuntimeException(std::move(error), std::current_exception());
  }
}

bool TestHoldsOther(const Node& loop, ScriptContext& context, const Value& test) {
  // This comes before the type tests because a stopped evaluation gives an empty value, which
  // would otherwise be reported as a bad test.
  if (context.Srm().IsForceStop()) return false;
  if (const auto* object = test.As<BooleanObject>()) return object->Boolean;
  throw context.CreateRuntimeError(loop, "only boolean expression can be used as test condition.");
}

Value AnonymousFunctionNodeParser(const Node& node, ScriptContext& context) {
  return CreateAndInitFunction(context, static_cast<const FunctionDefineNode&>(node).Function,
                               context.CurrentCallScope());
}

const Node& ChooseBranch(const Node& node, ScriptContext& context, const Value& condition) {
  // Stricter than a loop's test: a Boolean object, which `TestHoldsOther` accepts, is an error
  // here.
  if (!condition.IsBoolean()) {
    throw context.CreateRuntimeError(node, "only boolean expression can be used for conditional expression.");
  }
  return node.Child(condition.IsTrue() ? 1 : 2);
}

void ThrowNullOwner(const Node& access, ScriptContext& context, const std::string& message) {
  const Node& owner = access.Child(0);
  // For a null `a`, `a.b` ends the message with ": a", while `f().b` ends it with a full stop.
  throw context.CreateRuntimeError(access, message + (owner.kind == IDENTIFIER ? ": " + owner.text.Utf8() : "."));
}

void CheckOtherMemberOwner(const Node& node, ScriptContext& context, const Value& owner) {
  if (owner.IsNull()) ThrowNullOwner(node, context, "Attempt to access property of null or undefined object");
  const bool closed_host = owner.As<HostObject>() && !owner.As<HostList>() && !context.Srm().HasMode(AllowDirectAccess);
  // Null is dealt with above, so only closed host objects, NaN and external properties are turned
  // away; other values pass, whatever the message says about type.
  if (!closed_host && !owner.IsNaNValue() && !owner.As<ExternalProperty>()) return;
  std::string message = "Attempt to access an object '" + ToText(owner).Utf8() + "' that is not of Object type.";
  if (closed_host) message += " To access Vorkan object, set the WorkMode to allow DirectAccess.";
  throw context.CreateRuntimeError(node, message);
}

Name KeyOf(const Node& key) { return key.kind == STRING_LITERATE ? Name(Text(Unquoted(key))) : key.text; }

// Reads the class name two levels below the tag, so the definition must have parsed.
TemplateConstructorObject::TemplateConstructorObject(const Node& definition, TypedNativeFunctionObject& base)
    : TypedNativeFunctionObject(definition.Child(2).Child(0).Child(0).text),
      TemplateTag(definition.children[2]),
      parameters_(definition.children[1]),
      typed_constructor_(&base) {
  // A template only passes calls on to its base, so a chain of them can be cut short.
  if (auto* inner = dynamic_cast<TemplateConstructorObject*>(&base)) typed_constructor_ = inner->typed_constructor_;
}

bool TemplateConstructorObject::HasParameter(const Name& name) const {
  // Charges for the whole list up front, so the cost is the same wherever the name is found.
  Meter::Charge(parameters_->children.size());
  return std::ranges::any_of(parameters_->children, [&](const NodePtr& parameter) { return parameter->text == name; });
}

Value TemplateDefineNodeParser(const Node& node, ScriptContext& context) {
  if (node.Child(2).kind != TAG) return {};  // it failed to parse
  const Name& base_name = node.Child(0).text;
  const Value base = context.Srm().GetClass(base_name);
  auto* typed = base.As<TypedNativeFunctionObject>();
  // The base class must be registered before a template that names it is evaluated.
  if (!typed) throw context.CreateRuntimeError(node, "Class not found: " + base_name.Utf8());
  context.Srm().RegisterClass(*MakeRef<TemplateConstructorObject>(node, *typed));
  return {};
}

}  // namespace quorvel::script
