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

// Each as a plain function, with what it computes known where it is made.
template <double (*kFunction)(double)>
Value Unary(ScriptContext&, const Value&, Arguments args) {
  return args.empty() ? Value::NaN() : Value(kFunction(GetNumberValue(args[0])));
}

template <double (*kFunction)(double, double), int kSecondDefault>
Value Binary(ScriptContext&, const Value&, Arguments args) {
  return args.size() < 2 ? Value::NaN()
                         : Value(kFunction(GetNumberValue(args[0]), GetNumberValue(args[1], kSecondDefault)));
}

// The standard functions by name, which a template takes only as functions of their own.
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
double Atan(double x) { return std::atan(x); }
double Abs(double x) { return std::fabs(x); }
double Exp(double x) { return std::exp(x); }
double Log(double x) { return std::log(x); }
double Cosh(double x) { return std::cosh(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Atan2(double y, double x) { return std::atan2(y, x); }
double Pow(double x, double y) { return std::pow(x, y); }

}  // namespace

Ref<ObjectValue> MakeMathObject() {
  const std::pair<const char*, NativeBody::Plain> functions[] = {
      {"random", RandomNumber},    {"round", Round},        {"floor", Unary<Floor>}, {"ceil", Unary<Ceil>},
      {"sin", Unary<Sin>},         {"cos", Unary<Cos>},     {"tan", Unary<Tan>},     {"atan", Unary<Atan>},
      {"atan2", Binary<Atan2, 1>}, {"abs", Unary<Abs>},     {"exp", Unary<Exp>},     {"log", Unary<Log>},
      {"cosh", Unary<Cosh>},       {"pow", Binary<Pow, 0>}, {"sqrt", Unary<Sqrt>},
  };
  auto math = MakeRef<MathObject>();
  for (const auto& [name, body] : functions) DefineFunctionRunningNoScript(*math, name, body);
  return math;
}

}  // namespace quorvel::script
