/*
 * Answers the native-code entry points without a code generator: compiling yields nothing, so
 * running a text ends in an error before any machine is made. The runtime operations hand their
 * work to the property helper, to `Calc` and to the context's machine, and keep no state of their
 * own.
 */
#include "script/runtime/native_compiler.h"

#include "script/runtime/access.h"
#include "script/runtime/operators.h"

namespace quorvel::script {

std::optional<CompiledScript> QelScriptCompiler::Compile(std::string_view, const std::string&) { return std::nullopt; }

Value QelScriptCompiler::Run(std::string_view text) {
  const std::optional<CompiledScript> script = Compile(text);
  if (!script) throw QelScriptException("Scripts cannot be compiled to native code on this platform.");
  return ScriptRunningMachine().RunCompiledScript(*script);
}

Value QSRuntimeInterface::GetProperty(ScriptContext& context, const Value& owner, const Name& name) {
  return PropertyAccessHelper::GetProperty(context, owner, name);
}

Value QSRuntimeInterface::SetProperty(ScriptContext& context, const Value& owner, const Name& name,
                                      const Value& value) {
  PropertyAccessHelper::SetProperty(context, owner, name, value);
  // The value passed in, not read back, so what a setter makes of it does not show in the result.
  return value;
}

Value QSRuntimeInterface::Plus(ScriptContext& context, const Value& left, const Value& right) {
  return Calc(NodeKind::PLUS, left, right, context);
}

bool QSRuntimeInterface::LessThan(ScriptContext& context, const Value& left, const Value& right) {
  return Calc(NodeKind::LESS_THAN, left, right, context).IsTrue();
}

bool QSRuntimeInterface::LessEquals(ScriptContext& context, const Value& left, const Value& right) {
  return Calc(NodeKind::LESS_EQUALS, left, right, context).IsTrue();
}

Task<Value> QSRuntimeInterface::CallFunction(ScriptContext& context, const Value& owner, const Value& function,
                                             ValueList args) {
  // This is a plain function, not a coroutine, so the error leaves at the call itself and not when
  // the task is awaited.
  if (!function.As<AbstractFunctionObject>()) throw QelScriptRuntimeException("Object is not of function.");
  return context.Srm().InvokeFunctionAsync(&context, owner.IsNull() ? context.ThisObject() : owner, function,
                                           std::move(args));
}

}  // namespace quorvel::script
