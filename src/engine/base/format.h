#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quorvel {

// One value for a placeholder. It only refers to a text, so it lives no longer than the call.
struct FormatArg {
  FormatArg(std::string_view text) : value(text) {}
  FormatArg(const std::string& text) : value(std::string_view(text)) {}
  FormatArg(const char* text) : value(std::string_view(text)) {}
  FormatArg(float real) : value(real) {}
  FormatArg(double real) : value(real) {}
  template <std::same_as<bool> Bool>
  FormatArg(Bool truth) : value(std::string_view(truth ? "True" : "False")) {}
  template <typename Whole>
  requires(std::is_enum_v<Whole> || (std::integral<Whole> && !std::same_as<Whole, bool>)) FormatArg(Whole whole)
      : value(static_cast<std::int64_t>(whole)) {}

  std::variant<std::string_view, std::int64_t, float, double> value;
};

// Fills the placeholders `{index[,width][:style]}`. A positive width pads on the left and a negative one on the right,
// counting code points. Styles: `D2` least digits, `X8` hexadecimal, `F1` decimals, `N1` decimals with thousands
// separators. `{{` and `}}` are braces; a placeholder that is malformed or has no value stays as it is.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::initializer_list<FormatArg> list{FormatArg(args)...};
  return FormatList(pattern, {list.begin(), list.size()});
}

}  // namespace quorvel
