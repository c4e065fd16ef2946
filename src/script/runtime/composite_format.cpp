/*
 * Builds a text from a pattern in one left-to-right pass, copying literal stretches and replacing
 * each placeholder in turn. A placeholder is split into index, width and style, its value is
 * turned into text by a digit picture or a letter style, and the result is padded. Work is charged
 * before it is done, and malformed input leaves by an exception, so no partial text is returned.
 */
#include "script/runtime/composite_format.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "script/runtime/conversions.h"
#include "script/runtime/errors.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {
namespace {

constexpr std::size_t kLongestPicture = 32;
constexpr std::size_t kLongestStyle = 3;
constexpr int kStepsPerPlaceholder = 40;

[[noreturn]] void ThrowBadFormat() { throw HostError("The format text is malformed, or a value is missing."); }

// "0" is a digit that always shows, "#" one that shows if it matters, and "," groups thousands.
std::string ByPicture(double number, std::string_view picture) {
  const std::string_view whole = picture.substr(0, picture.find('.'));
  // Without a point, `whole` is the entire picture, and the bound keeps `substr` from throwing.
  const std::string_view fraction = picture.substr(std::min(whole.size() + 1, picture.size()));
  const char* style = whole.find(',') == whole.npos ? "{0:F" : "{0:N";
  std::string text = Format(style + std::to_string(fraction.size()) + "}", std::abs(number));
  // Only zeros under a trailing "#" go: 1234.5 in "#,##0.0#" is "1,234.50" here and becomes
  // "1,234.5".
  for (std::size_t i = fraction.size(); i > 0 && fraction[i - 1] == '#' && text.ends_with('0'); --i) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  // Pads up to the count of "0" before the point: -5 in "00" gives "-05".
  const std::size_t least = std::ranges::count(whole, '0'), digits = std::min(text.find('.'), text.size());
  return (number < 0 ? "-" : "") + std::string(least - std::min(least, digits), '0') + text;
}

Text Styled(const Value& value, const std::string& style) {
  const bool is_number = value.IsPrimitiveNumber() && value.kind() != Value::Kind::Character;
  if (style.empty() || !is_number || !std::isfinite(value.Number())) return ToText(value);
  if (style.size() <= kLongestPicture && style.find_first_not_of("0#,.") == style.npos)
    return Text(ByPicture(value.Number(), style));
  // A letter and at most two digits pass; a picture that is too long also ends here.
  if (style.size() > kLongestStyle || style.find_first_not_of("0123456789", 1) != style.npos) ThrowBadFormat();
  const char letter = static_cast<char>(ToUpper(style[0]));
  if (letter == 'F' || letter == 'N')
    return Text(
        Format("{0:" + std::string(1, letter) + (style.size() > 1 ? style.substr(1) : "2") + "}", value.Number()));
  if (letter != 'D' && letter != 'X') return ToText(value);
  // These two styles take whole numbers only, so 2.5 throws.
  if (value.Number() != std::trunc(value.Number())) ThrowBadFormat();
  return Text(Format("{0:" + style + "}", GetLongValue(value)));
}

void AppendPlaceholder(TextBuilder& text, std::u16string_view placeholder, Arguments values) {
  Meter::Charge(kStepsPerPlaceholder);
  const std::size_t colon = std::min(placeholder.find(u':'), placeholder.size());
  // A comma after the colon belongs to the style, as in "{0:#,##0}", which has no width.
  const std::size_t comma = std::min(placeholder.find(u','), colon);
  const auto index = ReadInteger(placeholder.substr(0, comma));
  const auto width = comma < colon ? ReadInteger(placeholder.substr(comma + 1, colon - comma - 1)) : 0;
  if (!index || *index < 0 || *index >= std::ssize(values) || !width || !std::in_range<int>(*width)) ThrowBadFormat();

  const Text value = Styled(values[*index], ToUtf8(placeholder.substr(std::min(colon + 1, placeholder.size()))));
  const std::size_t columns = std::abs(*width);
  // Checked before the padding is allocated, as the pattern chooses the width.
  CheckTextLength(columns);
  // A value wider than its column is kept whole; the inner minimum stops the unsigned subtraction
  // from wrapping.
  const std::u16string padding(columns - std::min(columns, value.size()), u' ');
  // With 42, a width of 5 puts three spaces before it, and -5 puts them after.
  text.Append(*width > 0 ? padding : value.View());
  text.Append(*width > 0 ? value.View() : padding);
}

}  // namespace

Text FormatComposite(std::u16string_view pattern, Arguments values) {
  Budget::Spend(pattern.size());
  TextBuilder text;
  for (std::size_t brace; (brace = pattern.find_first_of(u"{}")) != pattern.npos;) {
    text.Append(pattern.substr(0, brace));
    pattern.remove_prefix(brace);
    // A doubled brace stands for one literal brace, so this comes before any placeholder is read.
    if (pattern.size() > 1 && pattern[1] == pattern[0]) {
      text.Append(pattern.substr(0, 1));
      pattern.remove_prefix(2);
      continue;
    }
    const std::size_t end = pattern.find(u'}');
    // `end` is 0 for a lone closing brace.
    if (end == 0 || end == pattern.npos) ThrowBadFormat();
    AppendPlaceholder(text, pattern.substr(1, end - 1), values);
    pattern.remove_prefix(end + 1);
  }
  text.Append(pattern);
  return text.Build();
}

}  // namespace quorvel::script
