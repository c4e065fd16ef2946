#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "engine/canvas/sprite.h"
#include "engine/scene/node.h"

namespace quorvel {

class Stage;

// Whole pixels from the top left of the target.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const PixelRect&) const = default;
};

// One bitmap, or with none a plain colour, laid on the target.
struct DrawCommand {
  SharedBitmap bitmap;
  PixelRect target, clip;
  Color colour;
  float clockwise_degrees = 0;
  bool flip_x = false, flip_y = false;

  bool operator==(const DrawCommand&) const = default;
};

// Two frames with equal lists look the same, which is how an idle screen is known.
using DrawList = std::vector<DrawCommand>;

// What a node's `Draw` paints with, in the node's own space.
class Painter {
 public:
  using Clock = std::chrono::steady_clock;
  // Work that a node may leave to later frames, such as painting a map, stops at the deadline. Without one, as for
  // a capture, everything is drawn complete.
  using Deadline = std::optional<Clock::time_point>;

  // The deadline of a frame shown in the window, which leaves room for the rest of the frame within its budget.
  static Clock::time_point FrameDeadline();

  // The whole window, with the cover of a scene change.
  static DrawList Paint(Stage& stage, Deadline deadline = std::nullopt);
  // One node and its children, filling a target of that many pixels.
  static DrawList Paint(Node& node, int width, int height, Deadline deadline = std::nullopt);

  void FillRect(const Rect& rect, Color colour);
  void StrokeRect(const Rect& rect, float thickness, Color colour);
  void DrawLine(Vec2 from, Vec2 to, float thickness, Color colour);
  void DrawSprite(const Sprite& sprite, const Rect& rect, Color tint = kWhite);
  // Sharpest and fastest when the bitmap has the size that `ToPixels` gives for the rectangle.
  void DrawBitmap(SharedBitmap bitmap, const Rect& rect, Color tint = kWhite);
  // Unscaled, with its top left corner on the pixel nearest to a point.
  void DrawPixels(SharedBitmap bitmap, Vec2 top_left, Color tint = kWhite);
  // Confines the rest of this node's own drawing.
  void Clip(const Rect& rect);

  PixelRect ToPixels(const Rect& rect) const;
  float PixelsPerUnit() const { return state_.to_pixels.y_axis.Length(); }
  // The part of the node's space that can be seen.
  Rect Visible() const { return state_.to_pixels.Inverse().Bounds(state_.clip); }
  bool Grey() const { return state_.grey; }
  // Whether work that could wait still fits in this frame.
  bool TimeLeft() const { return !deadline_ || Clock::now() < *deadline_; }
  // Whether this is a frame that ends at a deadline, which may then prepare what later frames are likely to show.
  bool Timed() const { return deadline_.has_value(); }

 private:
  struct State {
    Transform to_pixels;
    Rect clip;
    float alpha = 1;
    bool grey = false;
  };

  void PaintTree(Node& node, const Placement& placement);
  void PaintCover(Stage& stage);
  bool Shows(const Rect& rect) const;
  void Add(SharedBitmap bitmap, const PixelRect& target, Color colour);

  Transform canvas_to_pixels_;
  Deadline deadline_;
  State state_;
  DrawList list_;
};

}  // namespace quorvel
