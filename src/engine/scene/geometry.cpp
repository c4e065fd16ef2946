/*
 * Inverts and bounds affine maps for placing and hit testing nodes, and blends colours.
 */
#include "engine/scene/geometry.h"

namespace quorvel {

Transform Transform::Inverse() const {
  const float determinant = Determinant();
  if (determinant == 0) return *this;
  Transform inverse{Vec2{y_axis.y, -x_axis.y} / determinant, Vec2{-y_axis.x, x_axis.x} / determinant, {}};
  // This needs the new axes first, as it maps the old origin back to zero. With scale 2 and origin
  // (10, 0) the axes halve and the origin becomes (-5, 0).
  inverse.origin = -inverse.Direction(origin);
  return inverse;
}

Rect Transform::Bounds(const Rect& rect) const {
  const Vec2 size{std::abs(x_axis.x * rect.width) + std::abs(y_axis.x * rect.height),
                  std::abs(x_axis.y * rect.width) + std::abs(y_axis.y * rect.height)};
  return Rect::At(Apply(rect.Centre()) - size / 2, size);
}

Color Lerp(Color from, Color to, float t) {
  const auto mix = [t = std::clamp(t, 0.f, 1.f)](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

}  // namespace quorvel
