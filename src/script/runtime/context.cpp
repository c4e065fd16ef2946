#include "script/runtime/context.h"

#include "engine/base/format.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

// Room for a host function or two between each pair of the 50 scopes.
constexpr std::size_t kMaxNesting = 150;
constexpr int kStepsPerObject = 8;

std::string GetFunctionNameAndFile(AbstractFunctionObject* function) {
  if (!function) return "__entry__(unknown)";
  const auto* script = Value(function).As<FunctionObject>();
  if (!script || !script->Info) return function->FunName.Utf8() + "(unknown)";
  return script->Info->Name.Utf8() + "(" + script->Info->Filename + ")";
}

}  // namespace

std::string CallScope::ToString() const {
  // A name can be as long as a source text, and an error's text holds up to 50 of them.
  constexpr std::size_t kLongestName = 1000;
  return Format("at {0} ({1}:{2})", GetFunctionNameAndFile(CurrentFunction.get()).substr(0, kLongestName), Line,
                CharIndex);
}

void CallScope::VisitReferences(ReferenceVisitor& visit) {
  visit(ThisObject);
  visit(CurrentFunction);
  visit(Outer);
  Variables.VisitReferences(visit);
  if (kept_arguments_) {
    for (Value& argument : *kept_arguments_) visit(argument);
  }
}

void CallScopeObject::VisitReferences(ReferenceVisitor& visit) {
  ObjectValue::VisitReferences(visit);
  visit(scope_);
}

ScriptContext::Activation::Activation(ScriptContext& context, Ref<CallScope> scope, bool link_ends)
    : context_(context), scope_(std::move(scope)), link_ends_(link_ends) {
  if (context.call_stack_.size() >= MAX_STACK) throw CallStackOverflowException();
  CheckNativeStack();
  context.call_stack_.push_back(scope_);
  context.current_ = scope_.get();
}

ScriptContext::Activation::~Activation() {
  if (!scope_) return;
  auto& stack = context_.call_stack_;
  stack.pop_back();
  context_.current_ = stack.size() > 1 ? stack.back().get() : nullptr;
  if (link_ends_) scope_->Outer = {};
}

Value ScriptContext::LookUpFurther(const Name& name, std::uint32_t& hint) const {
  const Value* value = FindVariable(name, hint).value;
  if (!value) return {};
  if (auto* property = value->As<ExternalProperty>()) return property->BoundTo(*global_);
  return *value;
}

ScriptContext::Nesting::Nesting(ScriptContext& context) : context_(context) {
  if (context.nesting_ >= kMaxNesting) throw CallStackOverflowException();
  CheckNativeStack();
  ++context.nesting_;
}

ScriptContext::ScriptContext(ScriptRunningMachine& srm)
    : srm_(srm), machine_life_(srm.Life()), global_(&srm.GlobalObject()) {
  call_stack_.push_back(MakeRef<CallScope>(global_, nullptr));
}

Ref<ScriptContext> ScriptContext::CreateNested() {
  const Nesting check(*this);
  Ref<ScriptContext> nested = srm_.CreateContext();
  nested->nesting_ = nesting_;
  return nested;
}

Value ScriptContext::CreateNewObject(AbstractFunctionObject& constructor, bool invoke_constructor,
                                     OptionalArguments args) {
  Meter::Charge(kStepsPerObject);
  Value instance = constructor.CreateObject(*this, args ? Arguments(*args) : Arguments());
  if (instance.IsNull()) instance = MakeRef<ObjectValue>();
  if (auto* object = instance.As<ObjectValue>()) {
    object->Constructor = &constructor;
    object->Members.Set(KEY_PROTO, constructor.GetOwnProperty(KEY_PROTOTYPE));
  }
  if (invoke_constructor) Invoke(*this, instance, &constructor, std::move(args), Form::Blocking).Finish();
  for (const auto& listener : srm_.NewObjectCreated) listener(instance, constructor);
  return instance;
}

// The bodies of the built-in constructors do nothing to an instance, so the next three do not run them.
Ref<ObjectValue> ScriptContext::CreateNewObject() {
  return CreateNewObject(*srm_.Builtins().ObjectFunction, false).As<ObjectValue>();
}

Ref<ArrayObject> ScriptContext::CreateNewArray(Arguments elements) {
  Ref array = CreateNewObject(*srm_.Builtins().ArrayFunction, false).As<ArrayObject>();
  array->Splice(0, 0, elements);
  return array;
}

Ref<ErrorObject> ScriptContext::CreateErrorObject(int line, int column, Text message) {
  Ref error = CreateNewObject(*srm_.Builtins().ErrorFunction, false).As<ErrorObject>();
  error->Message = std::move(message);
  error->Line = line;
  error->CharIndex = column;
  error->CallStack = MakeRef<HostList>();
  TopScope().PointAt(line, column);
  for (auto scope = call_stack_.rbegin(); scope != call_stack_.rend(); ++scope) {
    error->CallStack->Elements.push_back(MakeRef<CallScopeObject>(*scope));
  }
  return error;
}

QelScriptRuntimeException ScriptContext::CreateRuntimeError(const Node& node, const std::string& message) {
  return QelScriptRuntimeException(CreateErrorObject(node, Text(message)));
}

void ScriptContext::VisitReferences(ReferenceVisitor& visit) {
  visit(global_);
  for (Ref<CallScope>& scope : call_stack_) visit(scope);
}

}  // namespace quorvel::script
