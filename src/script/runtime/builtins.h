#pragma once

#include "script/runtime/functions.h"

namespace quorvel::script {

class ScriptRunningMachine;

// One machine's built-in constructor functions.
struct BuiltinConstructors {
  static BuiltinConstructors Create();

  // Sets them as globals, with "Math" and whatever the machine's features ask for.
  void ApplyToScriptRunningMachine(ScriptRunningMachine& srm) const;

  Ref<TypedNativeFunctionObject> ObjectFunction, FunctionFunction, ErrorFunction, StringFunction, NumberFunction,
      DateFunction, ArrayFunction, BooleanFunction;
};

// A global object with its own functions: console input and output, "parseInt", "isNumber" and "isNaN".
Ref<ObjectValue> MakeWorldObject();
Ref<TypedNativeFunctionObject> MakeStringConstructor();
Ref<TypedNativeFunctionObject> MakeArrayConstructor();
Ref<ObjectValue> MakeMathObject();

// The body of a list's "push". A call of it with one argument knows it by this and moves that argument in.
Value ArrayPush(ScriptContext& context, const Value& owner, Arguments args);

}  // namespace quorvel::script
