/*
 * Fills the "debug" object and ties it to a machine through two listeners, one counting created
 * objects and one setting the global again after a reset.
 */
#include "script/runtime/debugger.h"

#include "engine/base/format.h"
#include "script/runtime/conversions.h"
#include "script/runtime/operators.h"

namespace quorvel::script {
namespace {

// assert(truth), assert(actual, expected) or assert(actual, expected, message).
Value Assert(ScriptContext&, const Value&, Arguments args) {
  if (args.size() < 2) {
    if (args.empty() || !GetBoolValue(args[0])) throw QelScriptAssertionException("assertion failed.");
  } else if (args.size() <= 3 && !LooselyEqual(args[0], args[1])) {
    // The expected value is named first: assert(3, 4) reports "expect '4' but '3'".
    throw QelScriptAssertionException(
        args.size() == 3
            ? ToText(args[2]).Utf8()
            : Format("expect '{0}' but '{1}'", ConvertToString(args[1]).Utf8(), ConvertToString(args[0]).Utf8()));
  }
  return {};
}

}  // namespace

// The machine's listeners do not refer to the debugger, so it may go first.
ScriptDebugger::ScriptDebugger(ScriptRunningMachine& srm) : srm_(srm) {
  // Shared by the listener and the property, so the count lives as long as either of them.
  const auto created = std::make_shared<int>(0);
  srm.NewObjectCreated.push_back([created](const Value&, AbstractFunctionObject&) { ++*created; });
  // Holds its own reference to the object, not to the debugger.
  srm.Resetted.push_back([&srm, object = debug_object_] { srm.SetGlobalVariable(DEBUG_OBJECT_NAME, object); });
  DefineFunction(*debug_object_, "assert", Assert);
  debug_object_->DefineProperty("total_created_objects", [created] { return *created; });
  RestoreDebugger();
}

}  // namespace quorvel::script
