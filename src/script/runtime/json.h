#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "script/runtime/context.h"

// JSON as this language has it: the text of an object literal, with its quotes and without the usual escapes.
namespace quorvel::script {

// Gives the value to write in place of the one found. An array's elements have a null key.
using JsonReplacer = std::function<Value(const Value& key, const Value& value)>;

// Always writes an object: an array as its indices, and any value without members as "{}". Null, booleans, numbers,
// texts, arrays and plain objects read back equal. What could not be read back (a value that holds itself, or one too
// large) is a script error.
Text ConvertToJSONString(const Value& value, const JsonReplacer& replacer = {}, bool allow_host_objects = false);

// Reads what it can of an object, evaluating each value as an expression, and never reports a syntax error.
// `reviver` sees the members of the outermost object only.
Ref<ObjectValue> ParseJson(ScriptContext& context, std::string_view text, const JsonReplacer& reviver = {});

// For a story's storage. Reads literals, signs and `+` between texts, so that nothing in a save can run as code.
// Whatever else it meets is logged and becomes null. It always gives an object, and throws nothing.
Ref<ObjectValue> ReadStoredData(ScriptRunningMachine& srm, std::string_view text);

}  // namespace quorvel::script
