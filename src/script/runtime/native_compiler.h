#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "script/runtime/machine.h"

namespace quorvel::script {

// The way in to compiling scripts to native code. This platform has no code generator to do that with, so it never
// gives a script; the evaluators run them all.
struct QelScriptCompiler {
  static std::optional<CompiledScript> Compile(std::string_view text, const std::string& filename = {});
  // Always ends in a script error.
  static Value Run(std::string_view text);
};

// The operations that compiled code would call.
struct QSRuntimeInterface {
  static Value GetProperty(ScriptContext& context, const Value& owner, const Name& name);
  // Gives the value.
  static Value SetProperty(ScriptContext& context, const Value& owner, const Name& name, const Value& value);
  static Value GetThisObject(ScriptContext& context) { return context.ThisObject(); }
  static Value Plus(ScriptContext& context, const Value& left, const Value& right);
  static bool LessThan(ScriptContext& context, const Value& left, const Value& right);
  static bool LessEquals(ScriptContext& context, const Value& left, const Value& right);
  // A null owner stands for the context's `this`.
  static Task<Value> CallFunction(ScriptContext& context, const Value& owner, const Value& function, ValueList args);
};

}  // namespace quorvel::script
