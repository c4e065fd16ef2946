/*
 * Builds a global object whose native functions do a script's console input and output, read
 * integers and test for numbers. MakeWorldObject sets each function by name, and the console ones
 * reach the machine's input or output through the context of the call. Both writing functions put
 * out the first argument by itself and the rest as one text from FurtherArguments.
 */
#include <charconv>

#include "script/runtime/builtins.h"
#include "script/runtime/conversions.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

// The global object is no plain object, so `+` does not merge it.
class WorldObject final : public ObjectValue {};

Text Printed(const Value& value) { return value.IsNull() ? Text(KEY_UNDEFINED) : ToText(value); }

// The arguments after the first, each behind a space.
Text FurtherArguments(Arguments args) {
  TextBuilder text;
  for (const Value& argument : args.subspan(1)) {
    text.Append(u" ");
    text.Append(Printed(argument).View());
  }
  return text.Build();
}

Value Write(ScriptContext& context, const Value&, Arguments args) {
  context.Srm().StandardIOWrite(args.empty() ? Value(0) : args[0]);
  if (args.size() > 1) context.Srm().StandardIOWrite(FurtherArguments(args));
  return {};
}

// Inside a function, each line begins with the place from which that function was called.
Value WriteLine(ScriptContext& context, const Value&, Arguments args) {
  const auto& stack = context.CallStack();
  const std::string prefix = stack.size() < 2 ? "" : "[" + stack[stack.size() - 2]->ToString() + "]";
  // A lone null is written as ToText gives it; Printed takes the first argument only when more
  // follow.
  const Text first = args.empty() ? Text() : args.size() == 1 ? ToText(args[0]) : Printed(args[0]);
  context.Srm().StandardIOWriteLine(prefix + first.Utf8());
  if (args.size() > 1) context.Srm().StandardIOWriteLine(prefix + FurtherArguments(args).Utf8());
  return {};
}

// In radix 2, 8 and 16 the digits are the bits of a signed 32-bit integer.
std::optional<int> ReadInRadix(const Text& text, std::optional<int> radix) {
  if (radix == 10) return TryConvertToInt32(text);
  // An empty radix, from a second argument that could not be converted, differs from all three
  // numbers and so ends here too.
  if (radix != 2 && radix != 8 && radix != 16) return std::nullopt;
  const std::string digits = text.Utf8();
  const std::size_t prefix = radix == 16 && (digits.starts_with("0x") || digits.starts_with("0X")) ? 2 : 0;
  std::uint32_t bits = 0;
  // The read must stop at the very end, so "12z" is refused whole. In radix 16 "ffffffff" fills
  // all 32 bits and becomes -1, while "100000000" overflows and gives no value.
  const auto [end, error] = std::from_chars(digits.data() + prefix, digits.data() + digits.size(), bits, *radix);
  return error == std::errc() && end == digits.data() + digits.size() ? std::optional(static_cast<int>(bits))
                                                                      : std::nullopt;
}

Value ParseInt(ScriptContext&, const Value&, Arguments args) {
  if (args.empty()) return 0;
  if (args.size() == 1 && args[0].kind() == Value::Kind::Number) return ConvertToInt32(args[0]);
  // With a radix even a number is read through its text: 10 in radix 2 gives 2. What cannot be
  // read gives 0.
  return ReadInRadix(ToText(args[0]), args.size() == 1 ? 10 : TryConvertToInt32(args[1])).value_or(0);
}

}  // namespace

Ref<ObjectValue> MakeWorldObject() {
  auto world = MakeRef<WorldObject>();
  DefineFunction(*world, "__stdin__", [](ScriptContext& context, const Value&, Arguments) {
    return static_cast<int>(context.Srm().StandardInputProvider->Read());
  });
  DefineFunction(*world, "__stdinln__", [](ScriptContext& context, const Value&, Arguments) {
    const std::optional<std::string> line = context.Srm().StandardInputProvider->ReadLine();
    // The end of the input gives null, which keeps it apart from an empty line.
    return line ? Value(*line) : Value();
  });
  DefineFunction(*world, "__stdout__", Write);
  DefineFunction(*world, "__stdoutln__", WriteLine);
  DefineFunction(*world, "parseInt", ParseInt);
  DefineFunction(*world, "isNumber", [](ScriptContext&, const Value&, Arguments args) {
    return args.size() != 1 || TryGetNumberValue(args[0]).has_value();
  });
  DefineFunction(*world, "isNaN", [](ScriptContext&, const Value&, Arguments args) {
    return args.size() != 1 || !TryGetNumberValue(args[0]).has_value();
  });
  return world;
}

}  // namespace quorvel::script
