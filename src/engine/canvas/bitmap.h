#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/scene/geometry.h"

struct SDL_Surface;

namespace quorvel {

// Pixels in memory, rows from the top, with straight alpha.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = kClear);

  // Nothing when the bytes are not a PNG picture of a sane size.
  static std::optional<Bitmap> FromPng(std::string_view bytes);
  // Copies the surface and frees it; null gives nothing.
  static std::optional<Bitmap> Adopt(SDL_Surface* surface);
  [[nodiscard]] bool SavePng(const Path& path) const;

  int width() const { return width_; }
  int height() const { return height_; }
  Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Color& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<Color>& pixels() const { return pixels_; }
  bool Opaque() const;
  // The colour between pixels, whose centres are at whole numbers; the edges go on outward. Not for an empty bitmap.
  // Here, since maps call it for every pixel.
  Color Sample(Vec2 place) const {
    constexpr int kOne = 256;
    const int x = static_cast<int>(std::clamp(place.x, 0.f, width_ - 1.f) * kOne);
    const int y = static_cast<int>(std::clamp(place.y, 0.f, height_ - 1.f) * kOne);
    const int left = x / kOne, right = std::min(left + 1, width_ - 1), across = x % kOne;
    const int top = y / kOne, bottom = std::min(top + 1, height_ - 1), down = y % kOne;
    const Color top_left = At(left, top), top_right = At(right, top);
    const Color bottom_left = At(left, bottom), bottom_right = At(right, bottom);
    if (top_left == top_right && top_left == bottom_left && top_left == bottom_right) return top_left;
    const auto mix = [&](std::uint8_t Color::*channel) {
      const int upper = top_left.*channel * (kOne - across) + top_right.*channel * across;
      const int lower = bottom_left.*channel * (kOne - across) + bottom_right.*channel * across;
      return static_cast<std::uint8_t>((upper * (kOne - down) + lower * down) / (kOne * kOne));
    };
    return {mix(&Color::r), mix(&Color::g), mix(&Color::b), mix(&Color::a)};
  }

  // Lays `source` over this bitmap with its top left corner at (x, y).
  void Blend(const Bitmap& source, int x, int y, Color tint = kWhite);
  void Tint(Color tint);
  void MakeGrey();
  Bitmap Scaled(int width, int height) const;
  Bitmap Cropped(int x, int y, int width, int height) const;

  // A surface over these pixels, which must outlive it.
  std::shared_ptr<SDL_Surface> View() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
};

// A bitmap that has been handed to the painter is shared and never changes.
using SharedBitmap = std::shared_ptr<const Bitmap>;

// `top` laid over `bottom`.
Color Over(Color top, Color bottom);
Color Tinted(Color colour, Color tint);
Color Greyed(Color colour);

}  // namespace quorvel
