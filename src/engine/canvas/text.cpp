#include "engine/canvas/text.h"

#include <limits>

#include "engine/base/numbers.h"
#include "engine/canvas/painter.h"

namespace quorvel {
namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr float kShrinkStep = 0.5f;
constexpr float kOutlineWidth = 0.75f, kShadowOffset = 0.75f;
constexpr float kRasterMargin = 3;  // room for overhanging glyphs, the outline and the shadow
constexpr int kWidestRaster = 8192;
constexpr int kDarkLevel = 70;

// The shape of `ink` in one colour, grown by `radius` pixels.
Bitmap Silhouette(const Bitmap& ink, Color colour, int radius) {
  Bitmap shape(ink.width(), ink.height(), colour.Faded(0));
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      if (dx * dx + dy * dy > radius * radius + 1) continue;
      for (int y = std::max(dy, 0); y < ink.height() + std::min(dy, 0); ++y) {
        for (int x = std::max(dx, 0); x < ink.width() + std::min(dx, 0); ++x) {
          shape.At(x, y).a = std::max(shape.At(x, y).a, ink.At(x - dx, y - dy).a);
        }
      }
    }
  }
  shape.Tint(kWhite.Faded(colour.a / 255.f));
  return shape;
}

}  // namespace

void Text::Refresh() {
  const auto fields = [](const auto& s) { return std::tie(s.text, s.style, s.align, s.wrap, s.rich, s.ellipsis); };
  if (source_ && fields(*source_) == fields(*this) && source_->forms == CurrentHanForms()) return;
  source_ = {text, style, align, wrap, rich, ellipsis, CurrentHanForms()};
  styled_ = rich ? ParseRichText(text) : PlainText(text);
  preferred_width_.reset();
  preferred_height_.reset();
  fitted_box_.reset();
}

TextLayout Text::LayOut(const StyledText& styled, float shrink, float width) const {
  return LayOutText(styled, style.typeface, style.size, shrink, wrap ? width : kUnbounded);
}

float Text::PreferredWidth() {
  Refresh();
  if (!preferred_width_) preferred_width_ = LayOut(styled_, 1, kUnbounded).size.x;
  return *preferred_width_;
}

float Text::PreferredHeight(float width) {
  Refresh();
  if (!preferred_height_ || preferred_height_->width != width) {
    preferred_height_ = {width, LayOut(styled_, 1, width).size.y};
  }
  return preferred_height_->value;
}

bool Text::Fits(const TextLayout& layout, Vec2 box) const {
  const float leading = layout.lines.front().height * (1 - 1 / kLineHeight);  // may hang out: it has no ink
  return layout.size.x <= box.x + 0.1f && layout.size.y - leading <= box.y + 0.1f;
}

const TextLayout& Text::Fitted(Vec2 box) {
  Refresh();
  if (fitted_box_ == box) return fitted_;
  fitted_box_ = box;
  rasters_.clear();

  float font_size = style.size;
  fitted_ = LayOut(styled_, 1, box.x);
  while (font_size > style.least_size && (!Fits(fitted_, box) || (fitted_.broke_a_word && !fit_height))) {
    font_size = std::max(font_size - kShrinkStep, style.least_size);
    fitted_ = LayOut(styled_, font_size / style.size, box.x);
  }
  if (!ellipsis || styled_.empty() || Fits(fitted_, box)) return fitted_;

  const auto cut_to = [&](std::size_t length) {
    StyledText cut(styled_.begin(), styled_.begin() + static_cast<std::ptrdiff_t>(length) + 1);
    cut.back().code = U'…';
    return LayOut(cut, font_size / style.size, box.x);
  };
  std::size_t fitting = 0, too_long = styled_.size();
  while (too_long - fitting > 1) {
    const std::size_t middle = (fitting + too_long) / 2;
    (Fits(cut_to(middle), box) ? fitting : too_long) = middle;
  }
  return fitted_ = cut_to(fitting);
}

bool Text::BreaksAWord() { return !text.empty() && Fitted(Size()).broke_a_word; }

bool Text::Overflows() {
  const Vec2 box = Size();
  return !text.empty() && !Fits(Fitted(box), box);
}

Vec2 Text::LineOrigin(const TextLayout::Line& line, Vec2 box) const {
  return {(box.x - line.width) * align.x, box.y - (box.y - fitted_.size.y) * (1 - align.y) - line.top};
}

Rect Text::CaretAt(std::size_t index) {
  const Vec2 box = Size();
  const TextLayout& layout = Fitted(box);
  const auto line = std::find_if(layout.lines.begin(), layout.lines.end() - 1, [&](auto& l) { return index < l.end; });
  const Vec2 origin = LineOrigin(*line, box);
  const float x = index < line->end ? layout.characters[index].x : line->width;
  return {origin.x + x, origin.y - line->height, 0, line->height};
}

std::size_t Text::IndexAt(Vec2 local_point) {
  const Vec2 box = Size();
  const TextLayout& layout = Fitted(box);
  const auto line = std::find_if(layout.lines.begin(), layout.lines.end() - 1,
                                 [&](auto& l) { return local_point.y >= LineOrigin(l, box).y - l.height; });
  const float x = local_point.x - LineOrigin(*line, box).x;
  const std::size_t last = line + 1 == layout.lines.end() ? line->end : line->end - 1;
  std::size_t index = line->begin;
  while (index < last && layout.characters[index].x + layout.characters[index].advance / 2 < x) ++index;
  return index;
}

SharedBitmap Text::RasterLine(const TextLayout::Line& line, float pixels_per_unit, bool greyed) const {
  const auto pixels = [&](float units) { return RoundToInt(units * pixels_per_unit); };
  Bitmap ink(std::min(pixels(line.width + 2 * kRasterMargin), kWidestRaster), pixels(line.height + 2 * kRasterMargin));
  std::optional<Bitmap> dark_ink;
  const int baseline = pixels(kRasterMargin + line.baseline - line.top);
  for (std::size_t i = line.begin; i < line.end; ++i) {
    const auto& [character, typeface, x, advance] = fitted_.characters[i];
    if (character.code <= ' ') continue;
    const Glyph& glyph = RasterGlyph(typeface, character.code, character.size * pixels_per_unit);
    const Color colour = style.gradient_bottom ? kWhite : character.colour.value_or(style.color);
    const int left = pixels(kRasterMargin + x) + glyph.left;
    ink.Blend(glyph.coverage, left, baseline + glyph.top, colour);
    if (style.halo.a == 0 || !character.colour || Greyed(colour).r > kDarkLevel) continue;
    if (!dark_ink) dark_ink.emplace(ink.width(), ink.height());
    dark_ink->Blend(glyph.coverage, left, baseline + glyph.top);
  }
  for (int y = 0; style.gradient_bottom && y < ink.height(); ++y) {
    const float down = (line.top + y / pixels_per_unit - kRasterMargin) / fitted_.size.y;
    const Color colour = Lerp(style.color, *style.gradient_bottom, down);
    for (int x = 0; x < ink.width(); ++x) ink.At(x, y) = Tinted(ink.At(x, y), colour);
  }

  Bitmap result(ink.width(), ink.height());
  const int shadow_offset = std::max(pixels(kShadowOffset), 1);
  if (style.shadow.a > 0) result.Blend(Silhouette(ink, style.shadow, 0), shadow_offset, shadow_offset);
  const int radius = std::max(pixels(kOutlineWidth), 1);
  if (style.outline.a > 0) result.Blend(Silhouette(ink, style.outline, radius), 0, 0);
  if (dark_ink) result.Blend(Silhouette(*dark_ink, style.halo, radius), 0, 0);
  result.Blend(ink, 0, 0);
  if (greyed) result.MakeGrey();
  return std::make_shared<const Bitmap>(std::move(result));
}

void Text::Draw(Painter& painter, Vec2 own_size) {
  if (text.empty()) return;
  const TextLayout& layout = Fitted(own_size);
  // Turning a node changes its scale by rounding errors, which must not count as a change.
  const float scale_now = std::round(painter.PixelsPerUnit() * 1024) / 1024;
  if (raster_scale_ != scale_now || raster_grey_ != painter.Grey()) rasters_.clear();
  raster_scale_ = scale_now;
  raster_grey_ = painter.Grey();
  rasters_.resize(layout.lines.size());

  const Rect visible = painter.Visible();
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLayout::Line& line = layout.lines[i];
    const Vec2 origin = LineOrigin(line, own_size);
    if (origin.y < visible.y || origin.y - line.height > visible.Top() || line.width <= 0) {
      rasters_[i] = nullptr;
      continue;
    }
    if (!rasters_[i]) rasters_[i] = RasterLine(line, raster_scale_, raster_grey_);
    painter.DrawPixels(rasters_[i], origin + Vec2{-kRasterMargin, kRasterMargin});
  }
}

}  // namespace quorvel
