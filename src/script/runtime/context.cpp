#include "script/runtime/context.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>

#include "engine/base/format.h"
#include "script/runtime/host_objects.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

constexpr std::uint32_t kFirstRoom = 4;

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

std::uint32_t CallScope::PlaceOf(const Name& name, std::uint32_t& hint) const {
  if (!layout_) return NamePlaces::kNone;
  if (AtPlace(name, hint)) return hint;
  const std::uint32_t place = layout_->Places.Find(name);
  if (place != NamePlaces::kNone) hint = place;
  return place;
}

Value* CallScope::FindFurther(const Name& name, std::uint32_t& hint) {
  if (const std::uint32_t place = PlaceOf(name, hint); place != NamePlaces::kNone) return Bound(place);
  return variables_ ? variables_->Find(name, hint) : nullptr;
}

void CallScope::SetFurther(const Name& name, Value value, std::uint32_t& hint) {
  if (const std::uint32_t place = PlaceOf(name, hint); place != NamePlaces::kNone) return Bind(place, std::move(value));
  Variables().Set(name, std::move(value), hint);
}

void CallScope::Remove(const Name& name) {
  std::uint32_t hint = NamePlaces::kNone;
  if (const std::uint32_t place = PlaceOf(name, hint); place != NamePlaces::kNone) {
    places()[place] = {};
    states_[place] = State::Empty;
  } else if (variables_) {
    variables_->Remove(name);
  }
}

Value* CallScope::MakeArguments(std::uint32_t place) {
  Value list;
  if (states_[place] == State::ArgumentsKept) {
    Value* passed = places() + count_;
    ValueList values(std::make_move_iterator(passed), std::make_move_iterator(passed + passed_count_));
    list = MakeRef<HostList>(std::move(values));
  } else if (states_[place] == State::ArgumentsInParameters) {
    list = MakeRef<HostList>(ValueList(places(), places() + passed_room_));
  }
  Bind(place, std::move(list));
  return &places()[place];
}

void CallScope::KeepParameters() {
  for (std::uint32_t i = 0; i < passed_room_; ++i) Pass([&] { return places()[i]; });
  states_[layout_->ArgumentsPlace] = State::ArgumentsKept;
}

void CallScope::DropVariables() noexcept { delete std::exchange(variables_, nullptr); }

void CallScope::DropSpare(CallScope* spare) noexcept {
  // Its block has been counted as given back already.
  const std::size_t size = spare->BlockSize();
  ::new (static_cast<void*>(&spare->ThisObject)) Value();
  ::new (static_cast<void*>(&spare->CurrentFunction)) Ref<AbstractFunctionObject>();
  ::new (static_cast<void*>(&spare->Outer)) Ref<CallScope>();
  spare->CallScope::~CallScope();
  Meter::FreeUncounted(reinterpret_cast<std::byte*>(spare) - kBlockHeader, size);
}

CallScope::Spares::~Spares() {
  for (CallScope* spare = first_; spare;) DropSpare(std::exchange(spare, spare->NextSpare()));
}

void CallScope::operator delete(CallScope* scope, std::destroying_delete_t) noexcept {
  if constexpr (Meter::kPooling) {
    // Only a function's call has a layout. A collection empties the function of a call that it ends, which then goes
    // as any cell does.
    if (scope->layout_ && !scope->variables_ && scope->CurrentFunction) {
      // A spare holds itself once, as one that the call stack leaves does.
      scope->Retain();
      return scope->Spare();
    }
  }
  scope->CallScope::~CallScope();
  operator delete(static_cast<void*>(scope));
}

CallScope::Spares* CallScope::SparesOf(const FunctionInfo& info) {
  if (auto* spares = static_cast<Spares*>(info.Calls.get())) return spares;
  auto spares = std::make_unique<Spares>();
  Spares* made = spares.get();
  info.Calls.Keep(std::move(spares));
  return made;
}

void CallScope::Drop() noexcept {
  // `Outer` holds nothing, as `DropSpare` expects of a spare.
  ::new (static_cast<void*>(&Outer)) CallScope*(nullptr);
  DropSpare(this);
}

void CallScope::VisitReferences(ReferenceVisitor& visit) {
  visit(ThisObject);
  visit(CurrentFunction);
  visit(Outer);
  if (variables_) variables_->VisitReferences(visit);
  for (Value& value : std::span(places(), count_ + passed_count_)) visit(value);
}

void CallScopeObject::VisitReferences(ReferenceVisitor& visit) {
  ObjectValue::VisitReferences(visit);
  visit(scope_);
}

ScopeStack::~ScopeStack() {
  std::destroy_n(scopes_, size_);
  if (scopes_) Meter::Free(scopes_, capacity_ * sizeof(Ref<CallScope>));
}

void ScopeStack::Grow() {
  // As a vector grows when it is full: twice as large, and counted as a block made and one given back.
  const std::uint32_t capacity = capacity_ == 0 ? 1 : 2 * capacity_;
  auto* scopes = static_cast<Ref<CallScope>*>(Meter::Allocate(capacity * sizeof(Ref<CallScope>)));
  std::uninitialized_move_n(scopes_, size_, scopes);
  std::destroy_n(scopes_, size_);
  if (scopes_) Meter::Free(scopes_, capacity_ * sizeof(Ref<CallScope>));
  scopes_ = scopes;
  capacity_ = capacity;
  room_ = std::min<std::uint32_t>(capacity, kDeepest);
}

VariablePlace ScriptContext::FindVariableFurther(const Name& name, std::uint32_t& hint) const {
  // A closure's name is most often a place of the call that made it, where `hint` found it last. The walk below
  // would pass over the current call and find it there, at the cost of a step for each.
  if (current_) {
    if (Value* value = current_->FindOuterAt(name, hint)) {
      Meter::Charge(2);
      return {current_->Outer.get(), value};
    }
  }
  for (CallScope* scope = current_; scope; scope = scope->Outer.get()) {
    Meter::Charge(1);
    if (Value* value = scope->Find(name, hint)) return {scope, value};
  }
  return {nullptr, global_->Members.Find(name, hint)};
}

void ScriptContext::StoreGlobal(const Name& name, Value value, std::uint32_t& hint) const {
  global_->Members.Set(name, std::move(value), hint);
}

Value ScriptContext::LookUpFurther(const Name& name, std::uint32_t& hint) const {
  // `LookUp` has tried the place that `hint` names.
  const Value* value = FindVariableFurther(name, hint).value;
  if (!value) return {};
  if (value->kind() == Value::Kind::Property) return BoundGlobal(*value);
  return *value;
}

Value ScriptContext::BoundGlobal(const Value& property) const {
  return property.As<ExternalProperty>()->BoundTo(*global_);
}

ScriptContext::ScriptContext(ScriptRunningMachine& srm)
    : srm_(srm), machine_life_(srm.Life()), global_(&srm.GlobalObject()) {
  call_stack_.Push(MakeRef<CallScope>(global_, nullptr));
}

Ref<ScriptContext> ScriptContext::CreateNested() {
  const Nesting check(*this);
  Ref<ScriptContext> nested = srm_.CreateContext();
  nested->nesting_ = nesting_;
  return nested;
}

namespace {

// The constructor's prototype, as `GetOwnProperty` reads it, found first where it was found the last time.
Value PrototypeOf(AbstractFunctionObject& constructor, std::uint32_t& hint) {
  const Value* prototype = constructor.Members.Find(KEY_PROTOTYPE, hint);
  if (prototype && !prototype->As<ExternalProperty>()) return *prototype;
  return constructor.GetOwnProperty(KEY_PROTOTYPE);
}

// Gives a new object its constructor and prototype.
void LinkToConstructor(ObjectValue& object, AbstractFunctionObject& constructor, std::uint32_t& prototype_hint) {
  object.Constructor = &constructor;
  object.Members.Set(KEY_PROTO, PrototypeOf(constructor, prototype_hint));
}

// Shows a new object to the listeners.
void ShowToListeners(const ScriptRunningMachine& srm, const Value& instance, AbstractFunctionObject& constructor) {
  for (const auto& listener : srm.NewObjectCreated) listener(instance, constructor);
}

}  // namespace

Value ScriptContext::CreateNewObject(AbstractFunctionObject& constructor, bool invoke_constructor,
                                     OptionalArguments args) {
  Value instance = MakeInstance(constructor, args ? Arguments(*args) : Arguments());
  if (invoke_constructor) Invoke(*this, instance, &constructor, std::move(args), Form::Blocking).Finish();
  Announce(instance, constructor);
  return instance;
}

Value ScriptContext::MakeInstance(AbstractFunctionObject& constructor, Arguments args) {
  Meter::Charge(kStepsPerObject);
  Value instance = constructor.CreateObject(*this, args);
  if (instance.IsNull()) {
    Ref object = MakeRef<ObjectValue>();
    // The room that its first member gives a table, which the budget sees only as it grows.
    object->Members.Presize(kFirstRoom);
    instance = std::move(object);
  }
  if (auto* object = instance.As<ObjectValue>()) {
    // Where constructors keep their prototype; most often the same slot.
    static std::uint32_t prototype_hint = 0;
    LinkToConstructor(*object, constructor, prototype_hint);
  }
  return instance;
}

void ScriptContext::Announce(const Value& instance, AbstractFunctionObject& constructor) const {
  ShowToListeners(srm_, instance, constructor);
}

namespace {

// Gives a new object its constructor and prototype, as `CreateNewObject` does, and shows it to the listeners.
void Introduce(const ScriptRunningMachine& srm, ObjectValue& object, AbstractFunctionObject& constructor,
               std::uint32_t& prototype_hint) {
  LinkToConstructor(object, constructor, prototype_hint);
  if (!srm.NewObjectCreated.empty()) [[unlikely]]
    ShowToListeners(srm, &object, constructor);
}

}  // namespace

// The bodies of the built-in constructors do nothing to an instance, so the next four do not run them. A plain object,
// an array and a function are made as the general `CreateNewObject` makes them, without asking their constructors
// what they make: the Object constructor makes nothing of its own, the Array constructor an empty array before the
// elements, and the Function constructor a function without its record.
Ref<ObjectValue> ScriptContext::CreateNewObject(std::uint32_t members) {
  Meter::Charge(kStepsPerObject);
  Ref object = MakeRef<ObjectValue>();
  // With its prototype's slot.
  if (members != 0) object->Members.Presize(members + 1);
  static std::uint32_t prototype_hint = 0;
  Introduce(srm_, *object, *srm_.Builtins().ObjectFunction, prototype_hint);
  return object;
}

Ref<ArrayObject> ScriptContext::CreateNewArray(Arguments elements) {
  Meter::Charge(kStepsPerObject);
  Ref array = MakeRef<ArrayObject>();
  static std::uint32_t prototype_hint = 0;
  Introduce(srm_, *array, *srm_.Builtins().ArrayFunction, prototype_hint);
  array->Splice(0, 0, elements);
  return array;
}

Ref<ErrorObject> ScriptContext::CreateErrorObject(int line, int column, Text message) {
  Ref error = CreateNewObject(*srm_.Builtins().ErrorFunction, false).As<ErrorObject>();
  error->Message = std::move(message);
  Place(*error, line, column);
  return error;
}

void ScriptContext::PlaceError(QelScriptException& error, int line, int column) {
  if (!error.Error) {
    error.Error = CreateErrorObject(line, column, Text(error.what()));
  } else if (!error.Error->CallStack && HasMachine()) {
    Place(*error.Error, line, column);
  }
}

void ScriptContext::Place(ErrorObject& error, int line, int column) {
  error.Line = line;
  error.CharIndex = column;
  error.CallStack = MakeRef<HostList>();
  ChargeError(call_stack_.size());
  TopScope().PointAt(line, column);
  for (std::size_t i = call_stack_.size(); i-- > 0;) {
    error.CallStack->Elements.push_back(MakeRef<CallScopeObject>(call_stack_[i]));
  }
}

QelScriptRuntimeException ScriptContext::CreateRuntimeError(const Node& node, const std::string& message) {
  return QelScriptRuntimeException(CreateErrorObject(node, Text(message)));
}

void ScriptContext::VisitReferences(ReferenceVisitor& visit) {
  visit(global_);
  for (Ref<CallScope>& scope : call_stack_) visit(scope);
}

}  // namespace quorvel::script
