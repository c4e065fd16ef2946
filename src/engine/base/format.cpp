/*
 * Expands numbered placeholders in a text pattern. FormatList walks the pattern and hands the
 * inside of each placeholder to Fill, which splits it into index, width and style, renders the
 * value through Styled and pads the result. When Fill returns nothing, the walk copies the opening
 * brace as ordinary text and carries on behind it, so a bad placeholder raises no error.
 */
#include "engine/base/format.h"

#include <fmt/core.h>

#include <cctype>
#include <cstdlib>

#include "engine/base/numbers.h"
#include "engine/base/utf8.h"

namespace quorvel {
namespace {

std::string WithThousands(std::string number) {
  const std::size_t first_digit = number.starts_with('-') ? 1 : 0;
  // Works leftward from the decimal point, or from the end without one: "1234567.50" becomes
  // "1234,567.50", then "1,234,567.50". Skipping the sign keeps "-123" from becoming "-,123".
  for (std::size_t at = std::min(number.find('.'), number.size()); at > first_digit + 3;) number.insert(at -= 3, ",");
  return number;
}

std::string Styled(std::string_view text, std::string_view) { return std::string(text); }

template <typename Number>
std::string Styled(Number number, std::string_view style) {
  const char kind = style.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(style[0])));
  // A missing, malformed or over-255 digit count gives no value, so each style falls back to its
  // default, such as two decimals for "F".
  const auto digits = style.empty() ? std::nullopt : ParseNumber<std::uint8_t>(style.substr(1));
  if (kind == 'F' || kind == 'N') {
    const std::string fixed = fmt::format("{:.{}f}", static_cast<double>(number), digits.value_or(2));
    return kind == 'N' ? WithThousands(fixed) : fixed;
  }
  if constexpr (std::is_integral_v<Number>) {
    const int width = digits.value_or(1);
    // The minus sign uses up width, hence the extra column: -5 with "D2" gives "-05".
    if (kind == 'D') return fmt::format("{:0{}}", number, width + (number < 0));
    if (kind == 'X') return fmt::format(fmt::runtime(style[0] == 'x' ? "{:0{}x}" : "{:0{}X}"), number, width);
    return std::to_string(number);
  } else {
    return fmt::format("{:.{}G}", number, std::is_same_v<Number, float> ? 7 : 15);
  }
}

// Cuts off and returns what follows the first `mark`.
std::string_view SplitOff(std::string_view& text, char mark) {
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos) return {};
  const std::string_view tail = text.substr(at + 1);
  text = text.substr(0, at);
  return tail;
}

std::optional<std::string> Fill(std::string_view placeholder, std::span<const FormatArg> args) {
  // The style is split off first, so a comma within it is not taken for the width. "0,-6:F1"
  // yields index 0, width -6 and style "F1".
  const std::string_view style = SplitOff(placeholder, ':');
  const std::string_view width_text = SplitOff(placeholder, ',');
  const auto index = ParseNumber<std::size_t>(placeholder);
  const auto width = width_text.empty() ? 0 : ParseNumber<std::int8_t>(width_text);
  if (!index || *index >= args.size() || !width) return std::nullopt;

  const std::string text = std::visit([&](auto value) { return Styled(value, style); }, args[*index].value);
  // The clamp to zero means that a text longer than its width is kept whole, not cut.
  const std::string padding(std::max<std::ptrdiff_t>(0, std::abs(*width) - std::ssize(DecodeUtf8(text))), ' ');
  return *width > 0 ? padding + text : text + padding;
}

}  // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
  std::string result;
  while (!pattern.empty()) {
    if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
      // Dropping one brace of the pair leaves the other to be copied below as plain text.
      pattern.remove_prefix(1);
    } else if (const std::size_t close = pattern[0] == '{' ? pattern.find('}') : pattern.npos; close != pattern.npos) {
      if (const auto text = Fill(pattern.substr(1, close - 1), args)) {
        // Inserted text is not scanned again, so braces inside an argument stay as they are.
        result += *text;
        pattern.remove_prefix(close + 1);
        continue;
      }
    }
    result += pattern[0];
    pattern.remove_prefix(1);
  }
  return result;
}

}  // namespace quorvel
