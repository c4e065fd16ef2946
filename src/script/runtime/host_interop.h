#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/runtime/context.h"

// The registration table through which an embedding program shows its own types to scripts. The game registers none.
namespace quorvel::script {

// A null type takes any value unchanged.
using HostParameters = std::vector<const HostType*>;

struct HostConstructor {
  HostParameters Parameters;
  std::function<Value(Arguments args)> Create;
};

struct HostMethod {
  std::string Name;
  HostParameters Parameters;
  std::function<Value(HostObject& self, Arguments args)> Call;
};

// A property, or a field when it has no type to convert to.
struct HostProperty {
  std::string Name;
  const HostType* Type = nullptr;
  std::function<Value(HostObject& self)> Get;
  std::function<void(HostObject& self, const Value& value)> Set;
};

using HostEventHandler = std::shared_ptr<std::function<void(const Value& event_args)>>;

struct HostEvent {
  std::string Name;
  std::function<void(HostObject&self, const HostEventHandler&handler)> Add, Remove;
  bool HasStandardHandler = true;  // any other event is recorded as bound, but never calls the script
};

// Describes a type. It must outlive the machines that see it.
struct HostType {
  enum class Category { Class, Enumeration, Array, Text, Int32, Int64, Float, ScriptObject };

  std::string Namespace;
  std::string Name;
  Category Kind = Category::Class;
  const HostType* Base = nullptr;
  const HostType* ElementType = nullptr;
  std::function<Value(const std::string& text)> ParseEnumeration;
  std::vector<HostConstructor> Constructors;
  std::vector<HostMethod> Methods;
  std::vector<HostProperty> Properties;
  std::vector<HostEvent> Events;
};

struct HostModule {
  std::string FullName;
  std::vector<const HostType*> Types;
};

// One machine's view of the host: the registered modules, what scripts have imported, and the events they have bound.
class HostInterop {
 public:
  explicit HostInterop(ScriptRunningMachine& srm) : srm_(srm) {}

  // Makes a global constructor function for the type, under its own name unless another is given.
  void ImportType(const HostType& type, const std::string& name = {});
  void ImportNamespace(std::string name);
  // These two import the type that they find.
  const HostType* GetTypeFromAssembly(const std::string& space, const std::string& name);
  const HostType* GetImportedTypeFromNamespaces(const std::string& name);

  void AttachEvent(ScriptContext& context, HostObject& object, const HostEvent& event, FunctionObject& function);
  void DetachEvent(HostObject& object, const HostEvent& event);
  Value GetAttachedEvent(HostObject& object, const HostEvent& event);
  void DetachAllEvents();

  std::vector<HostModule> Modules;
  std::vector<const HostType*> ImportedTypes;
  std::vector<std::string> ImportedNamespace;

 private:
  struct EventHandlerInfo {
    Ref<HostObject> Instance;
    const HostEvent* EventInfo;
    HostEventHandler ActionMethod;
    Ref<FunctionObject> FunctionValue;
  };

  std::vector<EventHandlerInfo>::iterator FindBinding(HostObject& object, const HostEvent& event);

  ScriptRunningMachine& srm_;
  std::vector<EventHandlerInfo> registered_event_handlers_;
};

// The name with its first letter in upper case.
Name GetNativeIdentifier(const Name& name);
// The same, if the machine's work mode asks for it.
Name NameForHost(const ScriptContext& context, const Name& name);

Value ConvertToHostType(ScriptContext& context, const Value& value, const HostType* type);
Value CreateHostInstance(ScriptContext& context, const HostType& type, Arguments args);

// The first method of that name that takes as many arguments, or else the first of that name.
const HostMethod* FindHostMethodAmbiguous(const HostObject& object, const Name& name, Arguments args);
Value CallHostMethod(ScriptContext& context, HostObject& object, const HostMethod& method, Arguments args);
Value ReadHostMember(ScriptContext& context, HostObject& object, const Name& name);
void WriteHostMember(ScriptContext& context, HostObject& object, const Name& name, const Value& value);

}  // namespace quorvel::script
