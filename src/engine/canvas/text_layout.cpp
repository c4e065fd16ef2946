#include "engine/canvas/text_layout.h"

#include <utility>

#include "engine/base/numbers.h"
#include "engine/base/utf8.h"

namespace quorvel {
namespace {

constexpr float kAscent = 0.88f;
constexpr float kLargestTagSize = 200;
constexpr std::size_t kLongestTag = 24;

std::optional<Color> ParseColour(std::string_view text) {
  constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
      {"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},  {"green", 0x008000}, {"lime", 0x00FF00},
      {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"grey", 0x808080},  {"orange", 0xFFA500}};
  for (const auto& [name, rgb] : kNames) {
    if (text == name) return Color::Rgb(rgb);
  }
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  std::uint32_t digits = 0;
  const char* end = text.data() + text.size();
  if (std::from_chars(text.data() + 1, end, digits, 16).ptr != end) return std::nullopt;
  return text.size() == 7 ? Color::Rgb(digits) : Color::Rgba(digits);
}

// Applies a start tag to a style and gives its name; nothing for any other text.
std::optional<std::string_view> ApplyStartTag(std::string_view tag, StyledCharacter& style) {
  if (tag == "b") {
    style.bold = true;
    return "b";
  }
  if (const auto colour = tag.starts_with("color=") ? ParseColour(tag.substr(6)) : std::nullopt) {
    style.colour = colour;
    return "color";
  }
  if (const auto size = tag.starts_with("size=") ? ParseNumber<float>(tag.substr(5)) : std::nullopt; size > 0) {
    style.size = std::min(*size, kLargestTagSize);
    return "size";
  }
  return std::nullopt;
}

bool IsIdeographic(char32_t c) { return (c >= 0x2E80 && c < 0xA000) || (c >= 0xF900 && c < 0xFFF0) || c >= 0x20000; }

bool MayBreakBetween(char32_t before, char32_t after) {
  constexpr std::u32string_view kNeverFirst = U" ,.!?:;)，。、！？：；）」』》〉】…ー々っゃゅょッャュョ";
  constexpr std::u32string_view kNeverLast = U"(（「『《〈【";
  if (kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos) return false;
  return before == ' ' || before == '-' || before == '/' || IsIdeographic(before) || IsIdeographic(after);
}

// Where the line that starts at `begin` ends.
std::size_t BreakLine(TextLayout& layout, std::size_t begin, float wrap_width) {
  const auto& characters = layout.characters;
  std::size_t last_chance = begin;
  float x = 0;
  for (std::size_t i = begin; i < characters.size(); ++i) {
    const char32_t code = characters[i].style.code;
    if (code == '\n') return i + 1;
    if (i > begin && MayBreakBetween(characters[i - 1].style.code, code)) last_chance = i;
    x += characters[i].advance;
    if (x <= wrap_width + 0.01f || code == ' ' || i == begin) continue;
    layout.broke_a_word |= last_chance == begin;
    return last_chance > begin ? last_chance : i;
  }
  return characters.size();
}

void AddLine(TextLayout& layout, std::size_t begin, std::size_t end, float empty_size, bool wrapped) {
  float x = 0, inked = 0, largest = begin == end ? empty_size : 0;
  for (std::size_t i = begin; i < end; ++i) {
    TextLayout::Character& character = layout.characters[i];
    character.x = x;
    x += character.advance;
    if (character.style.code != ' ' || !wrapped) inked = x;
    largest = std::max(largest, character.style.size);
  }
  const float top = layout.size.y, height = largest * kLineHeight;
  layout.lines.push_back({begin, end, inked, top, height, top + (height - largest) / 2 + largest * kAscent});
  layout.size = {std::max(layout.size.x, inked), top + height};
}

}  // namespace

StyledText PlainText(std::string_view text) {
  StyledText plain;
  for (const char32_t code : DecodeUtf8(text)) plain.push_back({code});
  return plain;
}

StyledText ParseRichText(std::string_view text) {
  struct OpenTag {
    std::string end;
    StyledCharacter outer;
  };
  std::vector<OpenTag> open;
  StyledCharacter style{};
  StyledText styled;

  // Takes the tag at the start of the text, if it is one.
  const auto take_tag = [&] {
    const std::size_t close = text.substr(0, kLongestTag).find('>');
    if (!text.starts_with('<') || close == text.npos) return false;
    if (!open.empty() && text.starts_with(open.back().end)) {
      style = open.back().outer;
      open.pop_back();
    } else {
      StyledCharacter inner = style;
      const auto name = ApplyStartTag(text.substr(1, close - 1), inner);
      const std::string end = "</" + std::string(name.value_or("")) + ">";
      if (!name || text.find(end) == text.npos) return false;
      open.push_back({end, std::exchange(style, inner)});
    }
    text.remove_prefix(close + 1);
    return true;
  };

  while (!text.empty()) {
    if (take_tag()) continue;
    const std::string_view run = text.substr(0, text.find('<', 1));
    for (const char32_t code : DecodeUtf8(run)) styled.emplace_back(style).code = code;
    text.remove_prefix(run.size());
  }
  return styled;
}

TextLayout LayOutText(const StyledText& text, Typeface typeface, float font_size, float shrink, float wrap_width) {
  TextLayout layout;
  for (StyledCharacter style : text) {
    style.size = (style.size > 0 ? style.size : font_size) * shrink;
    if (style.code == '\t') style.code = ' ';
    const Typeface face = style.bold && typeface == Typeface::Regular ? Typeface::Bold : typeface;
    layout.characters.push_back({style, face, 0, style.code < ' ' ? 0 : GlyphAdvance(face, style.code) * style.size});
  }
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = BreakLine(layout, begin, wrap_width);
    AddLine(layout, begin, end, 0, end < text.size());
    begin = end;
  }
  if (text.empty() || text.back().code == '\n') AddLine(layout, text.size(), text.size(), font_size * shrink, false);
  return layout;
}

}  // namespace quorvel
