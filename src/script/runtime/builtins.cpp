/*
 * Makes the built-in constructors of one machine and sets them as its globals, along with "Math"
 * and the functions its features ask for. Create makes the constructors, most of them from a
 * function that creates an object, one that answers a plain call and one that fills the prototype.
 * ApplyToScriptRunningMachine then publishes them. "call", "apply" and "eval" run script code in
 * the form of their caller, whereas JSON callbacks run blocking and timers hand their function to
 * the machine for later. Functions that need a constructor again look it up through the machine
 * when they are called.
 */
#include "script/runtime/builtins.h"

#include <charconv>

#include "script/runtime/access.h"
#include "script/runtime/conversions.h"
#include "script/runtime/json.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

using Typed = TypedNativeFunctionObject;

constexpr int kDefaultDelay = 1000;

// A built-in that goes on in the form of the code that called it, so that what it runs can wait.
class FormKeepingFunction final : public NativeFunctionObject {
 public:
  using Start = Evaluation (*)(ScriptContext& context, const Value& owner, Arguments args, Form form);

  FormKeepingFunction(Name name, Start start) : NativeFunctionObject(std::move(name)), start_(start) {}
  Evaluation Invoke(ScriptContext& context, const Value& owner, ValueList args, Form form) override {
    // `args` ends when this returns, while the evaluation may still be waiting, so Call and Apply
    // hand on a list of their own.
    return start_(context, owner, args, form);
  }

 private:
  Start start_;
};

// Its prototype is the root of every chain, and is the same object for whoever asks.
class ObjectConstructorFunction final : public Typed {
 public:
  ObjectConstructorFunction() : Typed("Object", {}, Call) {
    DefineFunction(*root_, "hasOwnProperty", [](ScriptContext&, const Value& owner, Arguments args) {
      if (args.empty()) return false;
      const Name name = ToText(args[0]);
      // A primitive text has no property table to ask, so it answers for its length alone; other
      // values that are no objects give false.
      return owner.As<ObjectValue>() ? owner.As<ObjectValue>()->HasOwnProperty(name)
                                     : owner.IsText() && name == KEY_LENGTH;
    });
    DefineFunction(*root_, "removeOwnProperty", [](ScriptContext&, const Value& owner, Arguments args) {
      return !args.empty() && owner.As<ObjectValue>() && owner.As<ObjectValue>()->RemoveOwnProperty(ToText(args[0]));
    });
    DefineFunction(*root_, "toString", [](ScriptContext&, const Value& owner, Arguments) {
      if (owner.IsNull()) throw HostError("toString needs an object.");
      return ToText(owner);
    });
    DefineFunction(*root_, "valueOf", [](ScriptContext&, const Value& owner, Arguments) { return owner; });
    // The property and CreatePrototype share one object. The member keeps its own hold, so setting
    // this property to something else later does not change what CreatePrototype returns.
    SetOwnProperty(KEY_PROTO, root_);
  }

  Ref<ObjectValue> CreatePrototype(ScriptContext&) override { return root_; }
  void VisitReferences(ReferenceVisitor& visit) override {
    ObjectValue::VisitReferences(visit);
    // The member is a hold beside the properties, so the collector has to be told of it
    // separately.
    visit(root_);
  }

 private:
  static Value Call(ScriptContext& context, const Value& owner, Arguments) {
    return owner.As<ObjectValue>() ? owner : context.CreateNewObject();
  }

  Ref<ObjectValue> root_ = MakeRef<ObjectValue>();
};

// The one argument of a constructor that takes at most one, or null without any.
const Value* OptionalArgument(Arguments args, const char* type, bool fits) {
  // The count is checked before the kind, so two arguments are reported as incorrect parameters
  // whatever they are. The caller works out `fits` beforehand and must itself guard against
  // reading the first of no arguments. The pointer returned leads into `args` and is good only as
  // long as they are.
  if (args.size() > 1) Typed::ThrowIncorrectParameters();
  if (args.empty()) return nullptr;
  if (!fits) throw HostError(std::string("Cannot make a ") + type + " of '" + ConvertToString(args[0]).Utf8() + "'.");
  return &args[0];
}

Evaluation CallWith(ScriptContext& context, const Value& function, Arguments args, ValueList passed, Form form) {
  // A `this` that is no function gives null instead of an error. Otherwise the first argument
  // becomes the new `this`, or null when there is none.
  if (!function.As<AbstractFunctionObject>()) return Value();
  return Invoke(context, args.empty() ? Value() : args[0], function, std::move(passed), form);
}

Evaluation Call(ScriptContext& context, const Value& owner, Arguments args, Form form) {
  // Adding `!args.empty()` skips the new `this` only if there is one: arguments (a, 1, 2) pass on
  // 1 and 2, and no arguments leave an empty range instead of one that starts past its end.
  return CallWith(context, owner, args, ValueList(args.begin() + !args.empty(), args.end()), form);
}

Evaluation Apply(ScriptContext& context, const Value& owner, Arguments args, Form form) {
  ValueList passed;
  for (Enumerator items(args.size() > 1 ? args[1] : Value()); std::optional<Value> item = items.Next();) {
    // The length is checked with the coming item counted in, and each item is charged, before it
    // is stored, so a long list meets the limits while it is copied and not afterwards.
    CheckArrayLength(passed.size() + 1);
    Budget::Spend(1);
    passed.push_back(*item);
  }
  return CallWith(context, owner, args, std::move(passed), form);
}

Evaluation Eval(ScriptContext& context, const Value&, Arguments args, Form form) {
  if (args.empty()) return Value(false);
  return context.Srm().EvaluateExpression(ToText(args[0]).Utf8(), context, /*ignore_errors=*/false, form);
}

Ref<Typed> MakeFunctionConstructor() {
  const auto create = [](Arguments args) {
    // A function cannot be made from source text here: any argument is refused, and without one
    // the object is an empty function.
    if (!args.empty()) Typed::ThrowIncorrectParameters();
    return MakeRef<FunctionObject>();
  };
  const auto call = [](ScriptContext& context, const Value& owner, Arguments) {
    return owner.As<FunctionObject>() ? owner
                                      : context.CreateNewObject(*context.Srm().Builtins().FunctionFunction, false);
  };
  return MakeRef<Typed>("Function", create, call, [](ObjectValue& prototype) {
    prototype.SetOwnProperty("call", MakeRef<FormKeepingFunction>("call", Call));
    prototype.SetOwnProperty("apply", MakeRef<FormKeepingFunction>("apply", Apply));
  });
}

Ref<Typed> MakeErrorConstructor() {
  const auto create = [](Arguments args) {
    return MakeRef<ErrorObject>(args.empty() ? Text() : ConvertToString(args[0]));
  };
  return MakeRef<Typed>("Error", create, nullptr, [](ObjectValue& prototype) {
    DefineFunction(prototype, "dumpStack", [](ScriptContext&, const Value& owner, Arguments) {
      // On anything but an error object the result is an empty text.
      Text text(owner.As<ErrorObject>() ? owner.As<ErrorObject>()->GetFullErrorInfo() : "");
      CheckTextLength(text.size());
      return text;
    });
  });
}

// Writes the integer part only; a negative one as its 32 bits unless the radix is 10.
Value NumberToString(ScriptContext&, const Value& owner, Arguments args) {
  const int radix = GetIntParam(args, 0, 10);
  // std::to_chars allows only bases from 2 to 36, so this must come before the conversion.
  if (radix < 2 || radix > 36) throw QelScriptRuntimeException("Number.toString radix argument must between 2 and 36.");
  const int number = IsPrimitiveString(owner) ? 0 : GetIntValue(GetNumberValue(owner));
  if (radix == 10) return std::to_string(number);
  // Radix 2 needs the most digits, one for each of the 32 bits, and an unsigned number has no sign
  // to write. So -1 gives 32 ones in radix 2 and "ffffffff" in radix 16, but "-1" in radix 10,
  // which returns above.
  char digits[32];
  return std::string(digits, std::to_chars(digits, std::end(digits), static_cast<std::uint32_t>(number), radix).ptr);
}

Ref<Typed> MakeNumberConstructor() {
  const auto create = [](Arguments args) {
    const Value* number = OptionalArgument(args, "Number", args.empty() || args[0].IsPrimitiveNumber());
    return MakeRef<NumberObject>(number ? number->Number() : 0);
  };
  const auto call = [](ScriptContext&, const Value&, Arguments args) {
    // A plain call converts, where `create` is strict: the text "5" is read as 5 here but refused
    // there. No argument gives 0, and a text that is no number gives NaN.
    const std::optional<double> number = args.empty() ? 0 : ReadNumber(ToText(args[0]).View());
    return number ? Value(*number) : Value::NaN();
  };
  return MakeRef<Typed>("Number", create, call,
                        [](ObjectValue& prototype) { DefineFunction(prototype, "toString", NumberToString); });
}

Ref<Typed> MakeDateConstructor() {
  const auto create = [](Arguments args) {
    // Called only for its checks: as nothing fits, any argument at all throws.
    OptionalArgument(args, "Date", /*fits=*/false);
    return MakeRef<DateObject>();
  };
  const auto call = [](ScriptContext& context, const Value& owner, Arguments) {
    return owner.As<DateObject>() ? owner : context.CreateNewObject(*context.Srm().Builtins().DateFunction, false);
  };
  return MakeRef<Typed>("Date", create, call, [](ObjectValue& prototype) {
    DefineFunction(prototype, "subtract", [](ScriptContext&, const Value& owner, Arguments args) {
      const auto *later = owner.As<DateObject>(), *earlier = args.empty() ? nullptr : args[0].As<DateObject>();
      // The argument is taken from the owner, and the result is NaN unless both are dates.
      return later && earlier ? Value(later->MillisecondsSince(*earlier)) : Value::NaN();
    });
  });
}

Ref<Typed> MakeBooleanConstructor() {
  const auto create = [](Arguments args) {
    const Value* truth = OptionalArgument(args, "Boolean", args.empty() || args[0].IsBoolean());
    return MakeRef<BooleanObject>(truth && truth->IsTrue());
  };
  const auto call = [](ScriptContext&, const Value&, Arguments args) { return !args.empty() && args[0].IsTrue(); };
  return MakeRef<Typed>("Boolean", create, call, [](ObjectValue& prototype) {
    DefineFunction(prototype, "valueOf", [](ScriptContext&, const Value& owner, Arguments) {
      return owner.As<BooleanObject>() && owner.As<BooleanObject>()->Boolean;
    });
  });
}

template <bool kForever>
Value SetTimer(ScriptContext& context, const Value&, Arguments args) {
  if (args.size() < 2) return 0;
  OptionalArguments passed;
  // The values after the delay are copied, since the timer runs after this call and its `args`
  // have ended: (f, 50, 1, 2) keeps 1 and 2. With none, `passed` stays without a list.
  if (args.size() > 2) passed.emplace(args.begin() + 2, args.end());
  return Value::Long(
      context.Srm().Timers.AsyncCall(args[0], GetIntParam(args, 1, kDefaultDelay), kForever, std::move(passed)));
}

Value ClearTimer(ScriptContext& context, const Value&, Arguments args) {
  return args.empty() ? Value(0) : Value(context.Srm().Timers.CancelAsyncCall(GetLongValue(args[0])));
}

// The reviver or replacer in the second argument, which runs blocking in a fresh context.
JsonReplacer CallbackOf(ScriptContext& context, Arguments args) {
  if (args.size() < 2 || !args[1].As<AbstractFunctionObject>()) return {};
  // The callback captures the context by reference and the arguments as a view, so it may be used
  // only while the "parse" or "stringify" call that made it is running.
  return [&context, args](const Value& key, const Value& value) {
    return Invoke(*context.CreateNested(), context.ThisObject(), args[1], ValueList{key, value}, Form::Blocking)
        .Finish();
  };
}

Ref<ObjectValue> MakeJsonObject() {
  auto json = MakeRef<ObjectValue>();
  DefineFunction(*json, "parse", [](ScriptContext& context, const Value&, Arguments args) -> Value {
    const Text text = args.empty() ? Text() : ToText(args[0]);
    // This is asked before trimming, so only a text without characters gives null; one of spaces
    // still goes to the parser, as an empty text.
    if (text.empty()) return {};
    return ParseJson(context, ToUtf8(Trimmed(text.View())), CallbackOf(context, args));
  });
  DefineFunction(*json, "stringify", [](ScriptContext& context, const Value&, Arguments args) {
    // Nothing and null both give an empty text, not the word "null".
    if (args.empty() || args[0].IsNull()) return Text();
    return ConvertToJSONString(args[0], CallbackOf(context, args), context.Srm().HasMode(AllowDirectAccess));
  });
  return json;
}

}  // namespace

BuiltinConstructors BuiltinConstructors::Create() {
  // The values fill the struct's members by position. Those all have the same type, so the
  // compiler would not notice two that are swapped: this order must stay that of the declaration.
  return {MakeRef<ObjectConstructorFunction>(),
          MakeFunctionConstructor(),
          MakeErrorConstructor(),
          MakeStringConstructor(),
          MakeNumberConstructor(),
          MakeDateConstructor(),
          MakeArrayConstructor(),
          MakeBooleanConstructor()};
}

void BuiltinConstructors::ApplyToScriptRunningMachine(ScriptRunningMachine& srm) const {
  for (const auto& constructor : {ObjectFunction, FunctionFunction, ErrorFunction, StringFunction, NumberFunction,
                                  DateFunction, ArrayFunction, BooleanFunction}) {
    srm.SetGlobalVariable(constructor->FunName, constructor);
  }
  srm.SetGlobalVariable("Math", MakeMathObject());

  ObjectValue& global = srm.GlobalObject();
  // The object is set without any functions of its own here.
  if (srm.Features() & CoreFeatures::Console) global.SetOwnProperty("console", srm.CreateNewObject());
  if (srm.Features() & CoreFeatures::Eval) global.SetOwnProperty("eval", MakeRef<FormKeepingFunction>("eval", Eval));
  if (srm.Features() & CoreFeatures::AsyncCalling) {
    DefineFunction(global, "setTimeout", SetTimer<false>);
    DefineFunction(global, "clearTimeout", ClearTimer);
    DefineFunction(global, "setInterval", SetTimer<true>);
    // Both names share one function object, as ClearTimer cancels by number whichever kind of
    // timer it was. "clearTimeout" must be defined before it is read here.
    global.SetOwnProperty("clearInterval", global.GetOwnProperty("clearTimeout"));
  }
  if (srm.Features() & CoreFeatures::Alert) {
    DefineFunction(global, "alert", nullptr);
    DefineFunction(global, "confirm", nullptr);
  }
  if (srm.Features() & CoreFeatures::JSON) srm.SetGlobalVariable("JSON", MakeJsonObject());
}

}  // namespace quorvel::script
