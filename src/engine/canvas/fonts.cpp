/*
 * Measures and rasterises single characters with SDL_ttf and caches both results. A request builds
 * a key from typeface, character, size and the current Han forms; on a miss, FontFor picks the
 * usual font or the fallback, and that font is resized before it measures or renders. Because the
 * Han forms are part of the key, switching them needs no cache flush.
 */
#include "engine/canvas/fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <unordered_map>
#include <utility>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr const char* kFontFiles[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                      "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                      "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"};
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// SDL_ttf sizes fonts in whole points; at a quarter of 72 dots an inch a point is a quarter of a pixel.
constexpr int kStepsPerPixel = 4, kDotsPerInch = 72 / kStepsPerPixel;
constexpr int kMeasuringPixels = 500, kLargestPixels = 400;
constexpr std::size_t kMostCachedGlyphs = 6000;

HanForms han_forms = HanForms::TraditionalChinese;

class Font {
 public:
  Font(const char* file, int face) {
    TTF_Init();
    font_ = TTF_OpenFontIndex(file, 12, face);
    if (!font_) throw std::runtime_error(Format("cannot open the font {0}: {1}", file, TTF_GetError()));
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  }
  ~Font() {
    // TTF_Init counts its calls, so the library stays up until the last open font has been closed
    // and has made its own TTF_Quit.
    TTF_CloseFont(font_);
    TTF_Quit();
  }
  Font(const Font&) = delete;

  bool Has(char32_t character) const { return TTF_GlyphIsProvided32(font_, character) != 0; }

  float Advance(char32_t character) {
    // 2000 steps at 18 dots an inch make 500 pixels, so the whole-pixel advance is accurate to
    // 1/500 em.
    Resize(kMeasuringPixels * kStepsPerPixel);
    int advance = 0;
    TTF_GlyphMetrics32(font_, character, nullptr, nullptr, nullptr, nullptr, &advance);
    return static_cast<float>(advance) / kMeasuringPixels;
  }

  Glyph Render(char32_t character, int steps) {
    Resize(steps);
    int left = 0, top = 0;
    TTF_GlyphMetrics32(font_, character, &left, nullptr, nullptr, &top, nullptr);
    auto coverage = Bitmap::Adopt(TTF_RenderGlyph32_Blended(font_, character, {255, 255, 255, 255}));
    // The bitmap starts at the ascent line, or higher for a taller glyph: with an ascent of 20 and
    // a top of 23 the result is -23.
    return {coverage ? std::move(*coverage) : Bitmap(), std::min(left, 0), -std::max(top, TTF_FontAscent(font_))};
  }

 private:
  void Resize(int steps) {
    if (std::exchange(steps_, steps) != steps) TTF_SetFontSizeDPI(font_, steps, kDotsPerInch, kDotsPerInch);
  }

  TTF_Font* font_;
  int steps_ = 0;
};

Font& Open(const char* file, int face) {
  // The key compares file addresses, not text, so callers must pass the constants above. Map
  // entries never move, which keeps the returned references valid.
  static std::map<std::pair<const char*, int>, Font> fonts;
  return fonts.try_emplace({file, face}, file, face).first->second;
}

Font& FontFor(Typeface typeface, char32_t character) {
  Font& usual = Open(kFontFiles[static_cast<int>(typeface)], static_cast<int>(han_forms));
  if (usual.Has(character)) return usual;
  Font& fallback = Open(kFallbackFile, 0);
  // When neither font has the character, the usual one draws its missing-glyph box.
  return fallback.Has(character) ? fallback : usual;
}

std::uint64_t GlyphKey(Typeface typeface, char32_t character, int steps) {
  // Typeface and Han forms are below 16, so each fits its four bits between the character and the
  // size.
  return std::uint64_t(steps) << 40 | std::uint64_t(han_forms) << 36 | std::uint64_t(typeface) << 32 | character;
}

}  // namespace

void SetHanForms(HanForms forms) { han_forms = forms; }
HanForms CurrentHanForms() { return han_forms; }

float GlyphAdvance(Typeface typeface, char32_t character) {
  static std::unordered_map<std::uint64_t, float> advances;
  const std::uint64_t key = GlyphKey(typeface, character, 0);
  if (const auto found = advances.find(key); found != advances.end()) return found->second;
  Font& font = FontFor(typeface, character);
  if (!font.Has(character)) LogWarning(Format("missing glyph U+{0:X4}", character));
  return advances[key] = font.Advance(character);
}

const Glyph& RasterGlyph(Typeface typeface, char32_t character, float pixel_size) {
  static std::unordered_map<std::uint64_t, Glyph> glyphs;
  // 12.3 pixels become 49 steps, which is 12.25 pixels; near-equal sizes thus share one entry.
  const int steps =
      std::clamp(RoundToInt(pixel_size * kStepsPerPixel), kStepsPerPixel, kLargestPixels * kStepsPerPixel);
  const std::uint64_t key = GlyphKey(typeface, character, steps);
  if (const auto found = glyphs.find(key); found != glyphs.end()) return found->second;
  // This destroys glyphs that earlier calls returned by reference.
  if (glyphs.size() >= kMostCachedGlyphs) glyphs.clear();
  return glyphs[key] = FontFor(typeface, character).Render(character, steps);
}

}  // namespace quorvel
