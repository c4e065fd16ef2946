/*
 * Builds the error objects that scripts see and the exceptions that carry them through host code.
 * An exception made from a message alone creates its own error object, while the one with a
 * message and an inner exception leaves `Error` empty.
 */
#include "script/runtime/errors.h"

#include "script/runtime/context.h"

namespace quorvel::script {
namespace {

// Throwing costs far more than evaluating a node.
constexpr int kStepsPerException = 400;

// One property object per field serves all errors, since the getter receives its holder. The cast
// requires that the property is set on an `ErrorObject` only.
template <auto Field>
Ref<ExternalProperty> FieldProperty() {
  static const auto property =
      MakeRef<ExternalProperty>([](ObjectValue& holder) { return Value(static_cast<ErrorObject&>(holder).*Field); });
  return property;
}

}  // namespace

ErrorObject::ErrorObject(Text message) : Message(std::move(message)) {
  Meter::Charge(kStepsPerException);
  Members.Set("message", FieldProperty<&ErrorObject::Message>());
  Members.Set("charIndex", FieldProperty<&ErrorObject::CharIndex>());
  Members.Set("line", FieldProperty<&ErrorObject::Line>());
  Members.Set("stack", FieldProperty<&ErrorObject::CallStack>());
}

std::string ErrorObject::GetFullErrorInfo() const {
  const std::string frames = DumpCallStack();
  return frames.empty() ? Message.Utf8() : Message.Utf8() + "\n" + frames;
}

std::string ErrorObject::DumpCallStack() const {
  std::string dump;
  if (!CallStack) return dump;
  for (const Value& element : CallStack->Elements) {
    // Elements that are not call scopes are skipped.
    if (auto* frame = element.As<CallScopeObject>()) dump += "    " + frame->ToString().Utf8() + "\n";
  }
  return dump;
}

void ErrorObject::VisitReferences(ReferenceVisitor& visit) {
  ObjectValue::VisitReferences(visit);
  visit(CallStack);
  visit(CustomeErrorObject);
}

QelScriptException::QelScriptException(const std::string& message)
    : std::runtime_error(message), Error(MakeRef<ErrorObject>(Text(message))) {}

// The base class is initialised first, so the message is read before `error` is moved away. A null
// error gives an empty message.
QelScriptException::QelScriptException(Ref<ErrorObject> error, std::exception_ptr inner)
    : std::runtime_error(error ? error->Message.Utf8() : ""),
      Error(std::move(error)),
      InnerException(std::move(inner)) {}

QelScriptException::QelScriptException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), InnerException(std::move(inner)) {}

}  // namespace quorvel::script
