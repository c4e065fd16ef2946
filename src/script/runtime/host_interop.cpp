/*
 * Lets scripts use host objects through the member tables of their `HostType`. Reads, writes and
 * calls find a member by name, convert script values to the types it declares, and run it under
 * `Guarded`, which can turn a host failure into null. Imported types become script globals, and
 * imported namespaces are searched for types by name. `HostInterop` also records which script
 * function is bound to which event of which object, so that a binding can be read back, replaced
 * or removed.
 */
#include "script/runtime/host_interop.h"

#include <algorithm>

#include "script/runtime/access.h"
#include "script/runtime/conversions.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

using Category = HostType::Category;

// The first member whose name matches exactly, case included, or null, also for an object without
// a type. The pointer leads into the type's own list, so it holds only while that list is
// unchanged.
template <typename Member>
const Member* FindMember(const HostObject& object, std::vector<Member> HostType::*list, const Name& name) {
  if (!object.Type()) return nullptr;
  const std::vector<Member>& members = object.Type()->*list;
  const auto member = std::ranges::find(members, name.Utf8(), &Member::Name);
  return member == members.end() ? nullptr : &*member;
}

// Runs an operation on a host member, whose failure the work mode may turn into null.
template <typename Operation>
Value Guarded(ScriptContext& context, Operation operation) {
  try {
    return operation();
  } catch (const ScriptAbortedException&) {
    // Caught ahead of the general case, so that `IgnoreHostExceptions` cannot turn an abort into
    // null and let the script run on.
    throw;
  } catch (const std::exception&) {
    if (!context.Srm().HasMode(IgnoreHostExceptions)) throw;
    return {};
  }
}

// The counts must be equal: there are no defaults for missing arguments, and extra ones are not
// dropped.
ValueList ConvertArguments(ScriptContext& context, Arguments args, const HostParameters& parameters) {
  if (args.size() != parameters.size()) throw HostError("Wrong number of arguments for a host method.");
  ValueList converted;
  for (std::size_t i = 0; i < args.size(); ++i) converted.push_back(ConvertToHostType(context, args[i], parameters[i]));
  return converted;
}

// A script array becomes a host list only for an array type, element by element, so nested arrays
// come back here through `ConvertToHostType`. A number object is parsed by its text as an
// enumeration; anything else fills a new instance made without arguments. The value must be an
// object, which the caller has checked.
Value ConvertScriptObject(ScriptContext& context, const Value& value, const HostType& type) {
  const ValueNesting nesting;
  if (const auto* array = value.As<ArrayObject>(); array && type.Kind == Category::Array) {
    auto list = MakeRef<HostList>();
    for (int i = 0; i < array->Length(); ++i)
      list->Elements.push_back(ConvertToHostType(context, array->At(i), type.ElementType));
    return list;
  }
  Value instance;
  try {
    // Thrown inside the `try`, so that it reaches the script as the conversion error below, with
    // this one kept as its cause.
    if (value.As<NumberObject>() && !type.ParseEnumeration) throw HostError(type.Name + " is not an enumeration.");
    instance =
        value.As<NumberObject>() ? type.ParseEnumeration(ToText(value).Utf8()) : CreateHostInstance(context, type, {});
  } catch (const std::exception&) {
    throw QelScriptException("Cannot convert to a host object from value: " + ToText(value).Utf8(),
                             std::current_exception());
  }
  // Outside the `try`: a failure while copying members is not reworded as a failed conversion.
  CombineObject(context, instance, *value.As<ObjectValue>());
  return instance;
}

}  // namespace

Text HostObject::ToString() { return Text(Type() ? Type()->Namespace + "." + Type()->Name : "[native object]"); }

// Importing a type again moves it to the end of the list instead of listing it twice, and sets its
// global anew. Without a name, the type's own name is used.
void HostInterop::ImportType(const HostType& type, const std::string& name) {
  std::erase(ImportedTypes, &type);
  ImportedTypes.push_back(&type);
  const Name global = name.empty() ? type.Name : name;
  srm_.SetGlobalVariable(global, MakeRef<TypedNativeFunctionObject>(type, global));
}

void HostInterop::ImportNamespace(std::string name) {
  // The star goes first, as it hides the dot: `Units.*` becomes `Units.` and then `Units`, the
  // same entry that `Units` gives.
  if (name.ends_with('*')) name.pop_back();
  if (name.ends_with('.')) name.pop_back();
  if (std::ranges::count(ImportedNamespace, name) == 0) ImportedNamespace.push_back(std::move(name));
}

// Searches only the first module whose full name starts with the namespace. A type found is
// imported as a global as well, so the lookup has a lasting effect.
const HostType* HostInterop::GetTypeFromAssembly(const std::string& space, const std::string& name) {
  const auto module =
      std::ranges::find_if(Modules, [&](const HostModule& one) { return one.FullName.starts_with(space); });
  if (module == Modules.end()) return nullptr;
  for (const HostType* type : module->Types) {
    if (type->Namespace != space || type->Name != name) continue;
    ImportType(*type);
    return type;
  }
  return nullptr;
}

// Namespaces are tried in the order of their import, so the earliest one wins where two have a
// type of the same name.
const HostType* HostInterop::GetImportedTypeFromNamespaces(const std::string& name) {
  for (const std::string& space : ImportedNamespace) {
    if (const HostType* type = GetTypeFromAssembly(space, name)) return type;
  }
  return nullptr;
}

// Both the object and the event are compared by address, so equal-looking objects have separate
// bindings.
auto HostInterop::FindBinding(HostObject& object, const HostEvent& event) -> std::vector<EventHandlerInfo>::iterator {
  return std::ranges::find_if(registered_event_handlers_, [&](const EventHandlerInfo& binding) {
    return binding.Instance.get() == &object && binding.EventInfo == &event;
  });
}

void HostInterop::AttachEvent(ScriptContext& context, HostObject& object, const HostEvent& event,
                              FunctionObject& function) {
  // An event of an object has one script function at most: a new one replaces the old.
  DetachEvent(object, event);
  HostEventHandler handler;
  // Without a standard handler nothing is added to the host event. The binding is still recorded,
  // with an empty handler, so a script can read the function back.
  if (event.HasStandardHandler) {
    handler = std::make_shared<HostEventHandler::element_type>(
        [bound_in = Ref(&context), &object, callback = Value(&function)](const Value& event_args) {
          // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the callback may unbind itself
          const Ref<ScriptContext> keep_alive = bound_in;
          keep_alive->Srm().InvokeFunction(*keep_alive, &object, callback, ValueList{event_args});
        });
    event.Add(object, handler);
  }
  registered_event_handlers_.push_back({&object, &event, handler, &function});
}

void HostInterop::DetachEvent(HostObject& object, const HostEvent& event) {
  const auto binding = FindBinding(object, event);
  if (binding == registered_event_handlers_.end()) return;
  // The handler is empty where none was added. The host lets go of it before `erase` ends the
  // binding it is read from.
  if (binding->ActionMethod) event.Remove(object, binding->ActionMethod);
  registered_event_handlers_.erase(binding);
}

Value HostInterop::GetAttachedEvent(HostObject& object, const HostEvent& event) {
  const auto binding = FindBinding(object, event);
  return binding == registered_event_handlers_.end() ? Value() : Value(binding->FunctionValue);
}

void HostInterop::DetachAllEvents() {
  for (const EventHandlerInfo& binding : registered_event_handlers_) {
    if (binding.ActionMethod) binding.EventInfo->Remove(*binding.Instance, binding.ActionMethod);
  }
  registered_event_handlers_.clear();
}

// `position` becomes `Position`. An empty name is returned as it is, since it has no first
// character to read.
Name GetNativeIdentifier(const Name& name) {
  const std::u16string_view text = name.text().View();
  return text.empty() ? name : Name(Text(std::u16string(1, ToUpper(text.front())), text.substr(1)));
}

Name NameForHost(const ScriptContext& context, const Name& name) {
  return context.Srm().HasMode(AutoUppercaseWhenHostCalling) ? GetNativeIdentifier(name) : name;
}

// No declared type means that the value passes unchanged. A primitive number is read directly for
// the integer types, and other values take the general conversion. For remaining host types,
// script objects are converted only under `AllowDirectAccess`; otherwise the host gets the script
// value itself.
Value ConvertToHostType(ScriptContext& context, const Value& value, const HostType* type) {
  if (!type) return value;
  switch (type->Kind) {
    case Category::Text:
      return ToText(value);
    case Category::Int32:
      return value.IsPrimitiveNumber() ? GetIntValue(value) : ConvertToInt32(value);
    case Category::Int64:
      return Value::Long(value.IsPrimitiveNumber() ? GetLongValue(value) : ConvertToInt64(value));
    case Category::Float:
      return Value::Float(static_cast<float>(ConvertToDouble(value)));
    case Category::ScriptObject:
      return value;
    default:
      return value.As<ObjectValue>() && context.Srm().HasMode(AllowDirectAccess)
                 ? ConvertScriptObject(context, value, *type)
                 : value;
  }
}

// The argument count alone picks the constructor: the first that fits is used, and a failed
// conversion does not try the next one.
Value CreateHostInstance(ScriptContext& context, const HostType& type, Arguments args) {
  for (const HostConstructor& constructor : type.Constructors) {
    if (constructor.Parameters.size() == args.size()) {
      return constructor.Create(ConvertArguments(context, args, constructor.Parameters));
    }
  }
  if (args.empty()) throw HostError(type.Name + " has no constructor without parameters.");
  TypedNativeFunctionObject::ThrowIncorrectParameters();
}

// With `Move(x)` and `Move(x, y)`, two arguments pick the second. Three fit neither, so the first
// is returned, and calling it fails on the count in `ConvertArguments`; null means that no method
// has the name.
const HostMethod* FindHostMethodAmbiguous(const HostObject& object, const Name& name, Arguments args) {
  const HostMethod* first = FindMember(object, &HostType::Methods, name);
  if (!first) return nullptr;
  for (const HostMethod& method : object.Type()->Methods) {
    if (method.Name == first->Name && method.Parameters.size() == args.size()) return &method;
  }
  return first;
}

Value CallHostMethod(ScriptContext& context, HostObject& object, const HostMethod& method, Arguments args) {
  // Arguments are converted inside the guard, so under `IgnoreHostExceptions` a failed conversion
  // gives null too, not just a failed call.
  return Guarded(context, [&] { return method.Call(object, ConvertArguments(context, args, method.Parameters)); });
}

// A property hides an event of the same name. An event reads as the function bound to it, and an
// unbound event or unknown name as null.
Value ReadHostMember(ScriptContext& context, HostObject& object, const Name& name) {
  HostInterop& host = context.Srm().Host;
  const Name member = NameForHost(context, name);
  if (const HostProperty* property = FindMember(object, &HostType::Properties, member)) {
    Value value = Guarded(context, [&] { return property->Get(object); });
    const auto* related = value.As<HostObject>();
    // What is imported is the type of the object returned, which may differ from the type that the
    // property declares.
    if (property->Type && related && related->Type() && context.Srm().HasMode(AutoImportRelationType)) {
      host.ImportType(*related->Type());
    }
    return value;
  }
  const HostEvent* event = FindMember(object, &HostType::Events, member);
  return event ? host.GetAttachedEvent(object, *event) : Value();
}

void WriteHostMember(ScriptContext& context, HostObject& object, const Name& name, const Value& value) {
  const Name member = GetNativeIdentifier(name);
  auto* function = value.As<FunctionObject>();
  // A function is not stored in a property: it goes on to the events, as a handler to bind.
  if (const HostProperty* property = FindMember(object, &HostType::Properties, member); property && !function) {
    Guarded(context, [&] {
      property->Set(object, ConvertToHostType(context, value, property->Type));
      return Value();
    });
    return;
  }
  const HostEvent* event = FindMember(object, &HostType::Events, member);
  // A write that finds neither a property to set nor an event open to binding is dropped without
  // an error.
  if (!event || !context.Srm().HasMode(AllowHostEventBind)) return;
  if (function) context.Srm().Host.AttachEvent(context, object, *event, *function);
  // Null unbinds the event; a value that is neither a function nor null leaves the binding alone.
  if (value.IsNull()) context.Srm().Host.DetachEvent(object, *event);
}

}  // namespace quorvel::script
