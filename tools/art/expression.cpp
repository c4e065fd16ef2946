/*
 * Evaluates the expressions in braces inside picture sources and splices their values back into
 * the text. Interpolate cuts out each one and gives it to an Evaluator, which computes while it
 * parses, so there is no syntax tree and nothing is skipped. Values travel between steps as text,
 * and ToNumber and ToText convert them around each calculation. Names are looked up along a chain
 * of Scopes, while paint functions add markup to the caller's Gradients and yield a reference to
 * it. Mistakes in the source surface as ArtError.
 */
#include "art/expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>

namespace quorvel::art {
namespace {

using Arguments = std::vector<std::string>;
using Rgba = std::array<double, 4>;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

Rgba ParseColor(std::string_view text) {
  const auto fail = [&] { return ArtError(fmt::format("'{}' is not a colour", text)); };
  // The accepted lengths count the '#': "#rgb", "#rrggbb" and "#rrggbbaa". The two shorter forms
  // keep the alpha of 255 set below.
  if (!text.starts_with('#') || (text.size() != 4 && text.size() != 7 && text.size() != 9)) throw fail();
  const size_t digits = text.size() == 4 ? 1 : 2;
  Rgba color{0, 0, 0, 255};
  for (size_t i = 0; 1 + i * digits < text.size(); ++i) {
    const char* first = text.data() + 1 + i * digits;
    int value = 0;
    // from_chars stops at the first character that is not a hex digit, so the end pointer shows
    // whether the whole channel was read.
    if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) throw fail();
    // A single digit stands for itself doubled: "8" gives 8 * 17 = 136, which is 0x88, and "f"
    // gives 255.
    color[i] = digits == 1 ? value * 17 : value;
  }
  return color;
}

std::string OpaqueText(const Rgba& c) {
  return fmt::format("#{:02x}{:02x}{:02x}", std::lround(c[0]), std::lround(c[1]), std::lround(c[2]));
}

// Moves each channel from `from` towards `to`; an amount outside 0..1 counts as the nearer end.
// Half way from "#000" to "#fff" is 127.5, rounded to 128, so "#808080". The result has no alpha,
// even if an input had one.
std::string Mix(std::string_view from, std::string_view to, double amount) {
  Rgba color = ParseColor(from);
  const Rgba target = ParseColor(to);
  for (size_t i = 0; i < color.size(); ++i) color[i] = std::lerp(color[i], target[i], std::clamp(amount, 0.0, 1.0));
  return OpaqueText(color);
}

// Shadows and highlights are warm, as under lamplight.
std::string Darken(std::string_view color, double amount) { return Mix(color, "#1b1014", amount); }
std::string Lighten(std::string_view color, double amount) { return Mix(color, "#fffaee", amount); }

// Sets the alpha and discards one already in the colour: Fade("#fff", 0.5) is "#ffffff80".
std::string Fade(std::string_view color, double alpha) {
  return fmt::format("{}{:02x}", OpaqueText(ParseColor(color)), std::lround(255 * std::clamp(alpha, 0.0, 1.0)));
}

// key(t, a, b, ...): the values spread evenly over t = 0..1, with straight lines between them.
double Keyframes(const std::vector<double>& v) {
  // v[0] is t and the rest are the values, so there are size - 2 segments. For key(0.75, 0, 10,
  // 30) the place is 0.75 * 2 = 1.5: half way through the second segment, from 10 to 30, which is
  // 20.
  const double place = std::clamp(v[0], 0.0, 1.0) * static_cast<double>(v.size() - 2);
  // At t = 1 the place equals the number of segments. The limit keeps it in the last one, as
  // v[index + 2] would otherwise lie past the end.
  const size_t index = std::min(static_cast<size_t>(place), v.size() - 3);
  return std::lerp(v[index + 1], v[index + 2], place - static_cast<double>(index));
}

// A function that works on numbers alone. Call checks the least count before `apply` indexes the
// vector; further arguments are passed on too, which "key" and "rand" use.
struct NumberFunction {
  size_t least_arguments;
  double (*apply)(const std::vector<double>&);
};

const std::map<std::string_view, NumberFunction> kNumberFunctions = {
    {"sin", {1, [](const auto& v) { return std::sin(v[0] * kRadiansPerDegree); }}},
    {"cos", {1, [](const auto& v) { return std::cos(v[0] * kRadiansPerDegree); }}},
    {"abs", {1, [](const auto& v) { return std::abs(v[0]); }}},
    {"floor", {1, [](const auto& v) { return std::floor(v[0]); }}},
    {"min", {2, [](const auto& v) { return std::min(v[0], v[1]); }}},
    {"max", {2, [](const auto& v) { return std::max(v[0], v[1]); }}},
    {"unit", {1, [](const auto& v) { return std::clamp(v[0], 0.0, 1.0); }}},
    {"bit", {2, [](const auto& v) { return (std::lround(v[0]) & std::lround(v[1])) != 0 ? 1.0 : 0.0; }}},
    {"rand", {1, Noise}},
    {"key", {3, Keyframes}},
};

// Number functions come first because all their arguments must convert. The others take colours or
// plain text and convert only the arguments they use as numbers.
std::string Call(std::string_view name, const Arguments& args, Gradients& gradients) {
  const auto need = [&](size_t count) {
    if (args.size() < count) throw ArtError(fmt::format("{} needs {} arguments", name, count));
  };
  if (const auto found = kNumberFunctions.find(name); found != kNumberFunctions.end()) {
    need(found->second.least_arguments);
    std::vector<double> numbers;
    for (const auto& argument : args) numbers.push_back(ToNumber(argument));
    return ToText(found->second.apply(numbers));
  }
  constexpr std::string_view kDiagonal = R"(x1="10%" y1="0%" x2="90%" y2="100%")";
  if (name == "lit") {
    need(1);
    return gradients.Add("linearGradient", kDiagonal, {Lighten(args[0], .22), args[0], Darken(args[0], .3)});
  }
  // Everything below reads args[1] or spreads gradient stops, and both need two arguments: with a
  // single stop, the even spacing in Gradients::Add would divide by zero.
  need(2);
  if (name == "down") return gradients.Add("linearGradient", R"(x1="0%" y1="0%" x2="0%" y2="100%")", args);
  if (name == "across") return gradients.Add("linearGradient", R"(x1="0%" y1="0%" x2="100%" y2="0%")", args);
  if (name == "slant") return gradients.Add("linearGradient", kDiagonal, args);
  if (name == "glow") return gradients.Add("radialGradient", R"(cx="50%" cy="50%" r="50%")", args);
  if (name == "dark") return Darken(args[0], ToNumber(args[1]));
  if (name == "light") return Lighten(args[0], ToNumber(args[1]));
  if (name == "fade") return Fade(args[0], ToNumber(args[1]));
  // The index drops its sign and fraction and wraps around the choices: pick(4, a, b, c) takes
  // args[1 + 4 % 3], which is b.
  if (name == "pick") return args[1 + static_cast<size_t>(std::abs(ToNumber(args[0]))) % (args.size() - 1)];
  if (name != "mix") throw ArtError(fmt::format("unknown function '{}'", name));
  need(3);
  return Mix(args[0], args[1], ToNumber(args[2]));
}

// Both operands are already evaluated, so "or" and "and" never skip their right side. Equality
// compares text and must stay ahead of the conversion, so that words can be compared as well.
std::string Apply(std::string_view op, const std::string& left, const std::string& right) {
  if (op == "==") return ToText(left == right);
  if (op == "!=") return ToText(left != right);
  if (op == "@") return left + "@" + right;
  const double a = ToNumber(left), b = ToNumber(right);
  if (op == "or") return ToText(a != 0 || b != 0);
  if (op == "and") return ToText(a != 0 && b != 0);
  if (op == ">=") return ToText(a >= b);
  if (op == ">") return ToText(a > b);
  if (op == "+") return ToText(a + b);
  if (op == "-") return ToText(a - b);
  if (op == "*") return ToText(a * b);
  // Only "/" and "%" are left here, so one test covers both.
  if (b == 0) throw ArtError("division by zero");
  // The remainder takes the sign of the divisor: -1 % 4 is -1 - 4 * floor(-0.25) = 3, which keeps
  // cyclic patterns going below zero.
  return ToText(op == "/" ? a / b : a - b * std::floor(a / b));
}

// Binary operators, loosest first. There is no "<" and no "&", which XML would need escaped.
const std::vector<std::vector<std::string_view>> kOperators = {{"or"},     {"and"},         {"==", "!=", ">=", ">"},
                                                               {"+", "-"}, {"*", "/", "%"}, {"@"}};

// Evaluates one expression as it reads it.
class Evaluator {
 public:
  Evaluator(std::string_view text, const Scope& scope, Gradients& gradients)
      : rest_(text), scope_(scope), gradients_(gradients) {}

  std::string Whole() {
    std::string value = Choice();
    SkipSpace();
    if (!rest_.empty()) throw ArtError(fmt::format("unexpected '{}'", rest_));
    return value;
  }

 private:
  // With nothing but spaces left the search returns npos, which min turns into the remaining
  // length.
  void SkipSpace() { rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size())); }

  // Consumes the token only on a match, though leading spaces are gone either way. Callers can
  // therefore try one token after another.
  bool Take(std::string_view token) {
    SkipSpace();
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  void Expect(std::string_view token) {
    if (!Take(token)) throw ArtError(fmt::format("expected '{}' before '{}'", token, rest_));
  }

  // A length of npos takes all that is left. A word at the end of the text relies on this, and so
  // does an unclosed quote, which then fails in Expect.
  std::string_view TakeFirst(size_t length) {
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  // Both branches are evaluated before one is chosen, so an error in the other branch still throws
  // and its gradients are still added. The last branch recurses, so a ? b : c ? d : e means a ? b
  // : (c ? d : e).
  std::string Choice() {
    std::string test = Binary(0);
    if (!Take("?")) return test;
    std::string yes = Choice();
    Expect(":");
    std::string no = Choice();
    return ToNumber(test) != 0 ? yes : no;
  }

  // Each level reads its operands from the next tighter one and loops over its own operators,
  // which groups them from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3.
  std::string Binary(size_t level) {
    if (level == kOperators.size()) return Operand();
    std::string value = Binary(level + 1);
    while (true) {
      // Tokens are tried in table order, so ">=" has to stand before ">"; otherwise "a >= b" would
      // lose its ">" and leave "= b" behind.
      const auto op = std::ranges::find_if(kOperators[level], [&](std::string_view token) { return Take(token); });
      if (op == kOperators[level].end()) return value;
      value = Apply(*op, value, Binary(level + 1));
    }
  }

  std::string Operand() {
    // A sign or "!" applies to the next operand alone, before any binary operator: "!a == b" is
    // (!a) == b.
    if (Take("-")) return ToText(-ToNumber(Operand()));
    if (Take("!")) return ToText(ToNumber(Operand()) == 0);
    if (Take("(")) {
      std::string value = Choice();
      Expect(")");
      return value;
    }
    if (Take("'")) {
      std::string text(TakeFirst(rest_.find('\'')));
      Expect("'");
      return text;
    }
    // The capitals A to F are there for hex colours.
    const auto word = TakeFirst(rest_.find_first_not_of("#._0123456789abcdefghijklmnopqrstuvwxyzABCDEF"));
    if (word.empty()) throw ArtError(fmt::format("expected a value before '{}'", rest_));
    if (word[0] == '#') return std::string(word);
    // In ASCII "." and the digits are not above '9' while letters and "_" are. Passing through
    // ToText gives literals one spelling, so 1.50 == 1.5 holds as text.
    if (word[0] <= '9') return ToText(ToNumber(word));
    if (!Take("(")) return scope_.Get(word);
    Arguments args;
    do args.push_back(Choice());
    while (Take(","));
    Expect(")");
    return Call(word, args, gradients_);
  }

  std::string_view rest_;
  const Scope& scope_;
  Gradients& gradients_;
};

}  // namespace

// The innermost definition wins. The reference points into that scope's map and lasts only as long
// as its entry.
const std::string& Scope::Get(std::string_view name) const {
  for (const Scope* scope = this; scope != nullptr; scope = scope->outer) {
    if (const auto found = scope->values.find(name); found != scope->values.end()) return found->second;
  }
  throw ArtError(fmt::format("unknown variable '{}'", name));
}

std::string Gradients::Add(std::string_view element, std::string_view geometry, const std::vector<std::string>& stops) {
  std::string body = fmt::format("{}>", geometry);
  for (size_t i = 0; i < stops.size(); ++i) {
    const size_t at = stops[i].find('@');
    // Stops without an offset are spaced by position, so three of them fall at 0, 0.5 and 1.
    const double offset = at == std::string::npos ? static_cast<double>(i) / static_cast<double>(stops.size() - 1)
                                                  : ToNumber(stops[i].substr(at + 1));
    const Rgba color = ParseColor(stops[i].substr(0, at));
    body += fmt::format(R"(<stop offset="{}" stop-color="{}")", ToText(offset), OpaqueText(color));
    body += color[3] < 255 ? fmt::format(R"( stop-opacity="{}"/>)", ToText(color[3] / 255)) : "/>";
  }
  // The body is the key, so a repeated gradient reuses its id and adds no markup. Ids count up
  // from 0 within one Gradients object.
  const auto [entry, added] = ids_.emplace(body, static_cast<int>(ids_.size()));
  if (added) markup_ += fmt::format("<{0} id=\"g{1}\" {2}</{0}>\n", element, entry->second, body);
  return fmt::format("url(#g{})", entry->second);
}

std::string Interpolate(std::string_view text, const Scope& scope, Gradients& gradients) {
  std::string result;
  for (size_t open; (open = text.find('{')) != std::string_view::npos;) {
    // The first "}" ends the expression, even inside quotes.
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) throw ArtError("'{' is not closed");
    result += text.substr(0, open);
    result += Evaluator(text.substr(open + 1, close - open - 1), scope, gradients).Whole();
    text.remove_prefix(close + 1);
  }
  return result += text;
}

// The whole text must be a number: empty text, surrounding spaces and trailing units all throw.
// from_chars ignores the locale, so the decimal sign is always a point.
double ToNumber(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw ArtError(fmt::format("'{}' is not a number", text));
  }
  return number;
}

// Three decimals are kept at every step, so errors can add up: 1 / 3 becomes 0.333, and 0.333 * 3
// is 0.999.
std::string ToText(double number) {
  constexpr double kPrecision = 1000;
  return fmt::format("{}", std::round(number * kPrecision) / kPrecision + 0.0);  // adding 0 turns -0 into 0
}

std::vector<std::string> Words(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> ListValues(std::string_view list) {
  std::vector<std::string> values;
  for (const std::string& word : Words(list)) {
    const size_t dots = word.find("..");
    if (dots == std::string::npos) {
      values.push_back(word);
      continue;
    }
    const double last = ToNumber(word.substr(dots + 2));
    // Counts in steps of one from the first value: "1.5..3" gives 1.5 and 2.5, and "3..1" gives
    // nothing.
    for (double value = ToNumber(word.substr(0, dots)); value <= last; ++value) values.push_back(ToText(value));
  }
  return values;
}

// Keys count to three decimals and their order matters. The unsigned arithmetic wraps by design,
// and the result is one of 0, 0.001, ... 0.999. Changing a constant changes every picture that
// uses "rand".
double Noise(const std::vector<double>& keys) {
  uint64_t state = 0x51ed270b7f4a7c15;
  for (const double key : keys) {
    state += static_cast<uint64_t>(std::llround(key * 1000)) + 0x632be59bd9b4e019;
    for (int round = 0; round < 2; ++round) state = (state ^ (state >> 31)) * 0xd6e8feb86659fd93;
  }
  return static_cast<double>((state >> 32) % 1000) / 1000;
}

}  // namespace quorvel::art
