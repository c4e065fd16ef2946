/*
 * Walks a node tree and records its drawing as a flat list of commands in target pixels, back to
 * front, without touching a renderer. PaintTree narrows the inherited state for a node, arranges
 * and draws it, then visits its children and puts the state back. The drawing methods work in the
 * node's space and turn rectangles into pixels; Add is the one place that appends a command.
 */
#include "engine/canvas/painter.h"

#include <numbers>

#include "engine/base/numbers.h"
#include "engine/scene/stage.h"

namespace quorvel {
namespace {

// Limits the bitmap asked of a sprite, not the target, so a larger target stretches the bitmap.
constexpr int kLargestRasterSide = 4096;
constexpr int kBlindCount = 12;
constexpr Color kCoverColour = Color::Rgb(0x1B1714);
// Of a frame's 33 ms: the rest goes to the frame's other work and to copying the picture to the screen.
constexpr auto kWorkThatCanWait = std::chrono::milliseconds(10);

// Edges are rounded, not sizes, so that neighbouring rectangles leave no seam.
int NearestPixel(float coordinate) { return FloorToInt(std::clamp(coordinate, -1e8f, 1e8f) + 0.51f); }

// A rectangle from 0.4 to 10.7 covers pixels 0 to 11, and a neighbour that begins at 10.7 starts
// at 11.
PixelRect Rounded(const Rect& rect) {
  const int x = NearestPixel(rect.x), y = NearestPixel(rect.y);
  return {x, y, NearestPixel(rect.Right()) - x, NearestPixel(rect.Top()) - y};
}

bool Turned(const Transform& transform) { return transform.x_axis.y != 0 || transform.y_axis.x != 0; }

}  // namespace

Painter::Clock::time_point Painter::FrameDeadline() { return Clock::now() + kWorkThatCanWait; }

DrawList Painter::Paint(Stage& stage, Deadline deadline) {
  Painter painter;
  painter.deadline_ = deadline;
  painter.canvas_to_pixels_ = stage.CanvasToWindow();
  painter.state_.clip = stage.Screen();
  painter.PaintTree(stage.Root(), stage.Root().Locate());
  // PaintTree has restored the state by now, so no node's alpha or clip affects the cover.
  if (stage.Covering()) painter.PaintCover(stage);
  return std::move(painter.list_);
}

DrawList Painter::Paint(Node& node, int width, int height, Deadline deadline) {
  const Placement placement = node.Locate();
  // Also keeps the divisions by the size below from dividing by zero.
  if (placement.Local().Empty()) return {};
  const Vec2 pixels{static_cast<float>(width), static_cast<float>(height)};
  Painter painter;
  painter.deadline_ = deadline;
  // Flips y: for a node 100 high and a target of 200 pixels, y = 100 maps to 0, the top row.
  painter.canvas_to_pixels_ = {{pixels.x / placement.size.x, 0}, {0, -pixels.y / placement.size.y}, {0, pixels.y}};
  painter.state_.clip = Rect::At({}, pixels);
  // The node is placed at the origin, so its position and its ancestors' alpha, grey and clip have
  // no effect here.
  painter.PaintTree(node, {{}, placement.size});
  return std::move(painter.list_);
}

void Painter::PaintTree(Node& node, const Placement& placement) {
  const State outer = state_;
  state_.to_pixels = canvas_to_pixels_ * placement.to_canvas;
  state_.alpha *= node.alpha;
  state_.grey |= node.grey;
  if (node.clip) Clip(placement.Local());

  // A hidden node takes its whole subtree with it, unarranged. A zero determinant must stop here
  // too, as Visible needs the inverse.
  if (state_.alpha > 0 && !state_.clip.Empty() && state_.to_pixels.Determinant() != 0) {
    const State own = state_;
    // Must come before the children are placed, because PlaceIn uses what Arrange sets.
    node.Arrange(placement.size);
    node.Draw(*this, placement.size);
    // Ends any clip that Draw made, so it does not reach the children.
    state_ = own;
    for (std::size_t i = 0; i < node.children_.size(); ++i) {
      Node& child = *node.children_[i];
      if (child.ActiveSelf()) PaintTree(child, child.PlaceIn(placement));
    }
  }
  state_ = outer;
}

void Painter::PaintCover(Stage& stage) {
  const Rect& screen = stage.Screen();
  if (stage.CurrentCoverStyle() == CoverStyle::Fade) {
    return Add(nullptr, Rounded(screen), kCoverColour.Faded(stage.CoverAmount()));
  }
  // On a screen 600 high each slat is 50, and a cover amount of 0.5 fills 25 of it.
  const float slat = screen.height / kBlindCount;
  for (int i = 0; i < kBlindCount; ++i) {
    Add(nullptr, Rounded({screen.x, screen.y + slat * i, screen.width, slat * stage.CoverAmount()}), kCoverColour);
  }
}

// The clip is in target pixels and can only shrink on the way down the tree. For a turned node it
// is the upright box around the rectangle.
void Painter::Clip(const Rect& rect) { state_.clip = state_.clip.Intersection(state_.to_pixels.Bounds(rect)); }

bool Painter::Shows(const Rect& rect) const {
  return !rect.Empty() && !state_.clip.Intersection(state_.to_pixels.Bounds(rect)).Empty();
}

PixelRect Painter::ToPixels(const Rect& rect) const {
  const Transform& map = state_.to_pixels;
  if (!Turned(map)) return Rounded(map.Bounds(rect));
  // The upright rectangle that is then turned about its centre.
  const Vec2 size{std::round(rect.width * map.x_axis.Length()), std::round(rect.height * map.y_axis.Length())};
  return Rounded(Rect::At(map.Apply(rect.Centre()) - size / 2, size));
}

void Painter::Add(SharedBitmap bitmap, const PixelRect& target, Color colour) {
  DrawCommand command{std::move(bitmap), target, Rounded(state_.clip), colour.Faded(state_.alpha)};
  if (target.width <= 0 || target.height <= 0 || command.colour.a == 0) return;
  const Transform& map = state_.to_pixels;
  if (Turned(map)) {
    command.clockwise_degrees = std::atan2(map.x_axis.y, map.x_axis.x) * 180 / std::numbers::pi_v<float>;
    // With y up in the node and down in the target, an unmirrored node has a negative determinant.
    // A positive one means a mirror image, expressed as a turn plus a vertical flip.
    command.flip_y = map.Determinant() > 0;
  } else if (command.bitmap) {
    command.flip_x = map.x_axis.x < 0;
    command.flip_y = map.y_axis.y > 0;
  }
  list_.push_back(std::move(command));
}

void Painter::FillRect(const Rect& rect, Color colour) {
  if (!Shows(rect)) return;
  static const SharedBitmap white = std::make_shared<const Bitmap>(1, 1, kWhite);
  // A command without a bitmap is filled upright, so a turned rectangle stretches one white pixel
  // instead. Sharing that bitmap keeps the lists of identical frames equal.
  Add(Turned(state_.to_pixels) ? white : nullptr, ToPixels(rect), state_.grey ? Greyed(colour) : colour);
}

void Painter::StrokeRect(const Rect& rect, float thickness, Color colour) {
  for (const float y : {rect.y, rect.Top() - thickness}) FillRect({rect.x, y, rect.width, thickness}, colour);
  for (const float x : {rect.x, rect.Right() - thickness}) {
    // The sides stop short of the top and bottom bars, so a translucent colour is not laid twice
    // at the corners.
    FillRect({x, rect.y + thickness, thickness, rect.height - 2 * thickness}, colour);
  }
}

void Painter::DrawLine(Vec2 from, Vec2 to, float thickness, Color colour) {
  const float length = (to - from).Length();
  if (length == 0) return;
  const Vec2 along = (to - from) / length;
  const Transform outer = state_.to_pixels;
  // Sets up a space whose x axis runs along the line from its start, so the line becomes a plain
  // rectangle. From (0, 0) to (3, 4) the axis is (0.6, 0.8) and the length 5.
  state_.to_pixels = outer * Transform{along, {-along.y, along.x}, from};
  FillRect({0, -thickness / 2, length, thickness}, colour);
  state_.to_pixels = outer;
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& rect, Color tint) {
  if (!sprite || !Shows(rect)) return;
  const PixelRect target = ToPixels(rect);
  // The tint is baked in, because the software renderer is several times slower at tinting.
  const RasterRequest request{std::min(target.width, kLargestRasterSide), std::min(target.height, kLargestRasterSide),
                              Color{tint.r, tint.g, tint.b}, state_.grey, PixelsPerUnit()};
  // Only alpha is left to apply, as the raster already holds the tint's colour.
  Add(sprite.Raster(request), target, {255, 255, 255, tint.a});
}

void Painter::DrawBitmap(SharedBitmap bitmap, const Rect& rect, Color tint) {
  if (bitmap && !bitmap->pixels().empty() && Shows(rect)) Add(std::move(bitmap), ToPixels(rect), tint);
}

void Painter::DrawPixels(SharedBitmap bitmap, Vec2 top_left, Color tint) {
  const Vec2 size{bitmap->width() / state_.to_pixels.x_axis.Length(), bitmap->height() / PixelsPerUnit()};
  const Rect rect{top_left.x, top_left.y - size.y, size.x, size.y};
  if (!Shows(rect)) return;
  PixelRect target = ToPixels(rect);
  // Rounding both edges can give a size one pixel off, which would cause scaling, so the bitmap's
  // own size is set.
  target.width = bitmap->width();
  target.height = bitmap->height();
  Add(std::move(bitmap), target, tint);
}

}  // namespace quorvel
