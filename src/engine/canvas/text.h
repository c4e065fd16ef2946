#pragma once

#include "engine/canvas/text_layout.h"
#include "engine/scene/node.h"

namespace quorvel {

struct TextStyle {
  float size = 11;
  Color color = kWhite;
  Typeface typeface = Typeface::Regular;
  Color outline = kClear;
  Color shadow = kClear;
  // Outlines only the characters that a tag has coloured dark, so that they read on a dark ground.
  Color halo = kClear;
  // A text that does not fit its rectangle shrinks, down to this size.
  float least_size = 8;
  // Makes every character's colour run from `color` at the top of the text to this at the bottom.
  std::optional<Color> gradient_bottom;

  bool operator==(const TextStyle&) const = default;
};

// Text in a rectangle, wrapped and shrunk to fit, and rasterised at the window's pixels.
class Text : public Node {
 public:
  explicit Text(std::string content = {}, TextStyle look = {}, Vec2 alignment = kCentre)
      : text(std::move(content)), style(look), align(alignment) {}

  // What the text needs at its full size: on one line, or wrapped to a width.
  float PreferredWidth() override;
  float PreferredHeight(float width) override;
  void Draw(Painter& painter, Vec2 own_size) override;

  // Whether it spills out of its rectangle even at its least size.
  bool Overflows();
  // Whether, as it is fitted, a line ends inside a word.
  bool BreaksAWord();
  // The place before a character, as a rectangle of no width in the node's space.
  Rect CaretAt(std::size_t index);
  std::size_t IndexAt(Vec2 local_point);

  std::string text;
  TextStyle style;
  Vec2 align;
  bool wrap = true;
  bool rich = true;       // whether tags are read
  bool ellipsis = false;  // what still does not fit is cut off with "…"

 private:
  // Everything that a layout depends on, so that it is made again only after a change.
  struct Source {
    std::string text;
    TextStyle style;
    Vec2 align;
    bool wrap, rich, ellipsis;
    HanForms forms;
  };
  struct Measure {
    float width, value;
  };

  void Refresh();
  TextLayout LayOut(const StyledText& styled, float shrink, float width) const;
  const TextLayout& Fitted(Vec2 box);
  bool Fits(const TextLayout& layout, Vec2 box) const;
  Vec2 LineOrigin(const TextLayout::Line& line, Vec2 box) const;
  SharedBitmap RasterLine(const TextLayout::Line& line, float pixels_per_unit, bool greyed) const;

  std::optional<Source> source_;
  StyledText styled_;
  std::optional<float> preferred_width_;
  std::optional<Measure> preferred_height_;
  std::optional<Vec2> fitted_box_;
  TextLayout fitted_;
  // One for each line, made when the line is first seen.
  std::vector<SharedBitmap> rasters_;
  float raster_scale_ = 0;
  bool raster_grey_ = false;
};

}  // namespace quorvel
