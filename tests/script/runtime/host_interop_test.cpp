/*
 * Checks what scripts may do with a host object under different work modes. Play builds a fresh
 * machine, registers the lamp's type table as a host module and runs one script, so no lamp passes
 * from one case to the next. Script calls reach the fields of a Lamp through the lambdas of that
 * table. The last test leaves the lamp aside and counts how often a getter is asked for its
 * method.
 */
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

// Declared ahead because Lamp::Type() needs the table, while the table's constructor entry needs
// the complete Lamp.
const HostType& LampType();

struct Lamp : HostObject {
  const HostType* Type() const override { return &LampType(); }

  int level = 0;
  HostEventHandler on_change;
};

Lamp& AsLamp(HostObject& object) { return static_cast<Lamp&>(object); }

const HostType& LampType() {
  static const HostType integer{.Kind = HostType::Category::Int32};
  // Static, as Type() hands out its address; Copy also names this same object as its parameter
  // type, which works because the address is valid while the table is still being built.
  static const HostType type{
      .Namespace = "Home",
      .Name = "Lamp",
      .Constructors = {{{}, [](Arguments) { return MakeRef<Lamp>(); }}},
      .Methods = {{"Dim", {}, [](HostObject& self, Arguments) { return --AsLamp(self).level; }},
                  {"Dim",
                   {&integer},
                   [](HostObject& self, Arguments args) {
                     // The handler hears the amount before the level falls: l.dim(2) on a new lamp
                     // notes 2 and a level still at 0.
                     if (AsLamp(self).on_change) (*AsLamp(self).on_change)(args[0]);
                     return AsLamp(self).level -= GetIntValue(args[0]);
                   }},
                  {"Copy", {&type}, [](HostObject&, Arguments args) { return args[0].As<Lamp>()->level; }}},
      .Properties = {{"Level", &integer, [](HostObject& self) { return AsLamp(self).level; },
                      [](HostObject& self, const Value& value) { AsLamp(self).level = GetIntValue(value); }}},
      .Events = {{"Changed",
                  [](HostObject& self, const HostEventHandler& handler) { AsLamp(self).on_change = handler; },
                  [](HostObject& self, const HostEventHandler&) { AsLamp(self).on_change = nullptr; }}},
  };
  return type;
}

std::string Play(int extra_modes, const std::string& source) {
  TestMachine machine;
  machine.SetWorkMode(kStoryWorkMode | extra_modes);
  machine.Host.Modules = {{"Home, version 1", {&LampType()}}};
  return machine.Play(source);
}

TEST(HostInterop, AStoryCannotImportTypes) {
  EXPECT_EQ(Play(0, "import Home.Lamp; new Lamp();"), "!Constructor not found: Lamp");
}

// The expected text holds no 1, so the argument out(1) of a call to a closed member is not even
// evaluated.
TEST(HostInterop, WithoutDirectAccessAnObjectIsClosed) {
  EXPECT_EQ(Play(AllowImportTypeInScript,
                 "import Home.Lamp; var l = new Lamp(); out(typeof l, l['level'], l['dim'](out(1))); l.level;"),
            "unknown null null !Attempt to access an object 'Home.Lamp' that is not of Object type. "
            "To access Vorkan object, set the WorkMode to allow DirectAccess.");
}

// The level 9.9 becomes 9, stays 9 when given 'bad', then falls by 1 to 8 and by 3 to 5. Two
// arguments fit no overload and give null, while {level: 4} is converted to a Lamp for Copy.
TEST(HostInterop, DirectAccessOpensMembersMethodsAndEvents) {
  const int open = AllowImportTypeInScript | AllowDirectAccess;
  EXPECT_EQ(Play(open,
                 "import Home.*; var l = new Lamp() {level: 9.9}; l.level = 'bad';"
                 "out(l.level, l.dim(), l.dim('3'), l.dim(1, 2), l.copy({level: 4}), (l instanceof Lamp)); l.fly();"),
            "9 8 5 null 4 true !Home.Lamp has no method 'Fly'");
  EXPECT_EQ(
      Play(open,
           "import Home.Lamp; var l = new Lamp(); l.changed = x => out('old'); l.changed = x => out(x, this.level);"
           "l.dim(2); out(typeof l.changed); l.changed = null; l.dim(3); new Lamp(1);"),
      "2 0 function !Cannot to create Vorkan instance with incorrect parameters.");
}

// A method that a getter gives is asked of the getter at every call, and called on the object that holds it.
TEST(HostInterop, MethodsThatGettersGiveAreAskedForAtEachCall) {
  TestMachine machine;
  int asked = 0;
  Ref record = MakeRef<ObjectValue>();
  // A plain pointer: a counted one inside the method would close a ring from the record through
  // its getter back to the record.
  ObjectValue* holder = record.get();
  Ref method = MakeRef<NativeFunctionObject>("m", [holder](ScriptContext&, const Value& owner, Arguments args) {
    return Value(owner.As<ObjectValue>() == holder ? GetNumberValue(args[0]) : -1.0);
  });
  record->DefineProperty("m", [&asked, method] {
    ++asked;
    return Value(method);
  });
  machine.SetGlobalVariable("record", record);
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    asked = 0;
    EXPECT_EQ(machine.Play("var r = []; for (var i = 0; i < 3; i++) r.push(record.m(i)); out(r);", form), "[0, 1, 2]");
    EXPECT_EQ(asked, 3);
  }
}

}  // namespace
}  // namespace quorvel::script
