#include <cmath>

#include "engine/base/random.h"
#include "script/runtime/builtins.h"
#include "script/runtime/conversions.h"
#include "script/runtime/errors.h"

namespace quorvel::script {
namespace {

constexpr int kMostRoundingDigits = 15;
// From here on a number has no fraction left to round.
constexpr double kNoFraction = 1e16;

class MathObject final : public ObjectValue {};

// From the game's source, so that a seed replays a story's scripts too. Two draws fill a number below 1.
Value RandomNumber(ScriptContext&, const Value&, Arguments) {
  constexpr int kDraw = 1 << 26;
  const double high = GameRandom().Range(0, kDraw);
  return (high + static_cast<double>(GameRandom().Range(0, kDraw)) / kDraw) / kDraw;
}

// Halves go to the even neighbour.
Value Round(ScriptContext&, const Value&, Arguments args) {
  if (args.empty()) return Value::NaN();
  const int digits = GetIntParam(args, 1);
  if (digits < 0 || digits > kMostRoundingDigits) throw HostError("round takes 0 to 15 digits.");
  const double number = GetNumberValue(args[0]), scale = std::pow(10.0, digits);
  return std::abs(number) < kNoFraction ? std::nearbyint(number * scale) / scale : number;
}

NativeFunctionObject::Body Unary(double (*function)(double)) {
  return [function](ScriptContext&, const Value&, Arguments args) {
    return args.empty() ? Value::NaN() : Value(function(GetNumberValue(args[0])));
  };
}

NativeFunctionObject::Body Binary(double (*function)(double, double), double second_default) {
  return [=](ScriptContext&, const Value&, Arguments args) {
    return args.size() < 2 ? Value::NaN()
                           : Value(function(GetNumberValue(args[0]), GetNumberValue(args[1], second_default)));
  };
}

}  // namespace

Ref<ObjectValue> MakeMathObject() {
  const std::pair<const char*, NativeFunctionObject::Body> functions[] = {
      {"random", RandomNumber},         {"round", Round},
      {"floor", Unary(std::floor)},     {"ceil", Unary(std::ceil)},
      {"sin", Unary(std::sin)},         {"cos", Unary(std::cos)},
      {"tan", Unary(std::tan)},         {"atan", Unary(std::atan)},
      {"atan2", Binary(std::atan2, 1)}, {"abs", Unary(std::fabs)},
      {"exp", Unary(std::exp)},         {"log", Unary(std::log)},
      {"cosh", Unary(std::cosh)},       {"pow", Binary(std::pow, 0)},
      {"sqrt", Unary(std::sqrt)},
  };
  auto math = MakeRef<MathObject>();
  for (const auto& [name, body] : functions) DefineFunction(*math, name, body);
  return math;
}

}  // namespace quorvel::script
