#pragma once

#include "engine/canvas/bitmap.h"

namespace quorvel {

enum class Typeface { Regular, Bold, Serif };

// Chinese, Japanese and Korean write some Han characters differently. The values index the font collections.
enum class HanForms { Japanese = 0, Korean = 1, TraditionalChinese = 3 };

void SetHanForms(HanForms forms);
HanForms CurrentHanForms();

// A white glyph whose top left corner lies at (left, top) from the pen's place on the baseline, y downward.
struct Glyph {
  Bitmap coverage;
  int left = 0, top = 0;
};

// In ems, the same at every size. A character that no font has is logged once and shown as a box.
float GlyphAdvance(Typeface typeface, char32_t character);
// Valid until the next call.
const Glyph& RasterGlyph(Typeface typeface, char32_t character, float pixel_size);

}  // namespace quorvel
