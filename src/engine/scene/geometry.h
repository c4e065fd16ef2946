#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel {

// A point or a size in canvas units; y grows upward.
struct Vec2 {
  float x = 0, y = 0;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend constexpr Vec2 operator/(Vec2 a, float k) { return {a.x / k, a.y / k}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
  constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::hypot(x, y); }
};

constexpr Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

// (x, y) is the bottom left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static constexpr Rect At(Vec2 corner, Vec2 size) { return {corner.x, corner.y, size.x, size.y}; }
  constexpr float Right() const { return x + width; }
  constexpr float Top() const { return y + height; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Centre() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Top(); }
  constexpr Rect Intersection(const Rect& other) const {
    const float left = std::max(x, other.x), bottom = std::max(y, other.y);
    return {left, bottom, std::min(Right(), other.Right()) - left, std::min(Top(), other.Top()) - bottom};
  }
  bool operator==(const Rect&) const = default;
};

struct Insets {
  constexpr Insets(float all = 0) : Insets(all, all) {}
  constexpr Insets(float sides, float ends) : Insets(sides, ends, sides, ends) {}
  constexpr Insets(float left, float top, float right, float bottom)
      : left(left), top(top), right(right), bottom(bottom) {}
  constexpr Vec2 Total() const { return {left + right, top + bottom}; }

  float left, top, right, bottom;
};

// Points of a rectangle as fractions of its size, for anchors, pivots and alignment.
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr Vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// An affine map: p goes to x_axis * p.x + y_axis * p.y + origin.
struct Transform {
  Vec2 x_axis{1, 0}, y_axis{0, 1}, origin;

  constexpr Vec2 Direction(Vec2 v) const { return x_axis * v.x + y_axis * v.y; }
  constexpr Vec2 Apply(Vec2 p) const { return Direction(p) + origin; }
  constexpr Transform operator*(const Transform& inner) const {
    return {Direction(inner.x_axis), Direction(inner.y_axis), Apply(inner.origin)};
  }
  constexpr float Determinant() const { return x_axis.x * y_axis.y - x_axis.y * y_axis.x; }
  // A map without an inverse is returned as it is.
  Transform Inverse() const;
  // The upright box around the image of a rectangle.
  Rect Bounds(const Rect& rect) const;
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  static constexpr Color Rgb(std::uint32_t rgb) { return Rgba(rgb << 8 | 0xFF); }
  static constexpr Color Rgba(std::uint32_t rgba) {
    using Byte = std::uint8_t;
    return {Byte(rgba >> 24), Byte(rgba >> 16), Byte(rgba >> 8), Byte(rgba)};
  }
  constexpr std::uint32_t ToRgba() const { return std::uint32_t{r} << 24 | g << 16 | b << 8 | a; }
  // The same colour with its alpha multiplied.
  constexpr Color Faded(float opacity) const {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and std::lround is not constexpr
    return {r, g, b, static_cast<std::uint8_t>(a * std::clamp(opacity, 0.f, 1.f) + 0.5f)};
  }
  bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{}, kBlack{0, 0, 0}, kClear{0, 0, 0, 0};

Color Lerp(Color from, Color to, float t);

}  // namespace quorvel
