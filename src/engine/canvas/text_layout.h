#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/fonts.h"

namespace quorvel {

// One character with what the tags around it ask for.
struct StyledCharacter {
  char32_t code;
  std::optional<Color> colour;
  float size = 0;  // 0 for the text's own
  bool bold = false;
};
using StyledText = std::vector<StyledCharacter>;

// Reads `<color=#RRGGBB[AA]>` (or a colour's name), `<size=N>` and `<b>` with their end tags. Any other tag, and one
// without its partner, is text.
StyledText ParseRichText(std::string_view text);
StyledText PlainText(std::string_view text);

// Lines of characters in units, measured from the top left.
struct TextLayout {
  struct Character {
    StyledCharacter style;  // with its final size
    Typeface typeface;
    float x, advance;
  };
  struct Line {
    std::size_t begin, end;
    float width, top, height, baseline;
  };

  std::vector<Character> characters;  // one for each of the text's
  std::vector<Line> lines;
  Vec2 size;
  bool broke_a_word = false;
};

inline constexpr float kLineHeight = 1.3f;

// Breaks after spaces and between CJK characters; `shrink` scales every size.
TextLayout LayOutText(const StyledText& text, Typeface typeface, float font_size, float shrink, float wrap_width);

}  // namespace quorvel
