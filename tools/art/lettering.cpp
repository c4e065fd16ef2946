/*
 * Builds SVG path data from the glyph outlines of one font face. Lettering keeps the FreeType
 * library and face open for its lifetime, and Outline walks the text twice: once to find its
 * width, once to draw.
 */
#include "art/lettering.h"

#include <fmt/format.h>
#include <freetype/freetype.h>
#include <freetype/ftoutln.h>

#include "art/expression.h"
#include "engine/base/utf8.h"

namespace quorvel::art {
namespace {

constexpr int kTraditionalChineseFace = 3;  // its place in the font collection
constexpr double kMiddleOfEm = 0.38;        // above the baseline

// The state FreeType hands back to each callback: where the current glyph starts, the scale from
// font units, and the path so far.
struct Pen {
  double scale, x, y;
  std::string data;

  // Font outlines have y pointing up and SVG has it pointing down, hence the subtraction.
  // Returning 0 tells FreeType to continue.
  template <typename... Points>
  static int Add(void* pen, char command, const Points*... points) {
    auto& self = *static_cast<Pen*>(pen);
    self.data += command;
    ((self.data += fmt::format("{:.2f} {:.2f} ", self.x + static_cast<double>(points->x) * self.scale,
                               self.y - static_cast<double>(points->y) * self.scale)),
     ...);
    return 0;
  }
};

const FT_Outline_Funcs kPenMoves = {
    [](const FT_Vector* to, void* pen) { return Pen::Add(pen, 'M', to); },
    [](const FT_Vector* to, void* pen) { return Pen::Add(pen, 'L', to); },
    [](const FT_Vector* a, const FT_Vector* to, void* pen) { return Pen::Add(pen, 'Q', a, to); },
    [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* pen) { return Pen::Add(pen, 'C', a, b, to); },
    0,
    0};

}  // namespace

struct Lettering::Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  // Closing the library also releases the face opened from it.
  ~Font() { FT_Done_FreeType(library); }

  FT_GlyphSlot Load(char32_t character) const {
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Index 0 is the font's glyph for missing characters. FT_LOAD_NO_SCALE keeps coordinates in
    // font units, which Pen::scale expects.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) {
      throw ArtError(fmt::format("the font has no U+{:04X}", static_cast<unsigned>(character)));
    }
    return face->glyph;
  }
};

Lettering::Lettering() : font_(std::make_unique<Font>()) {
  if (FT_Init_FreeType(&font_->library) != 0 ||
      FT_New_Face(font_->library, QUORVEL_LETTERING_FONT, kTraditionalChineseFace, &font_->face) != 0) {
    throw ArtError(fmt::format("cannot open the font {}", QUORVEL_LETTERING_FONT));
  }
}

Lettering::~Lettering() = default;

std::string Lettering::Outline(std::string_view text, double size) const {
  const std::u32string characters = DecodeUtf8(text);
  Pen pen{size / font_->face->units_per_EM, 0, size * kMiddleOfEm, {}};
  // Moves the start left by half the total advance. Two glyphs of 1000 units, in a font of 1000 to
  // the em at size 10, start at x = -10.
  for (const char32_t c : characters) pen.x -= static_cast<double>(font_->Load(c)->advance.x) * pen.scale / 2;
  for (const char32_t c : characters) {
    // The face has a single glyph slot, so each outline must be used before the next Load
    // overwrites it.
    const FT_GlyphSlot glyph = font_->Load(c);
    FT_Outline_Decompose(&glyph->outline, &kPenMoves, &pen);
    pen.x += static_cast<double>(glyph->advance.x) * pen.scale;
  }
  return pen.data;
}

}  // namespace quorvel::art
