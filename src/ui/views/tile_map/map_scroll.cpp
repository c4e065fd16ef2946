/*
 * Keeps the scroll position as a share, 0..1, of the distance the content can travel on each axis,
 * and Arrange turns it into an offset. Drags and the wheel change the share at once through
 * ScrollBy; Scrolling and CentreOn set a destination, which Update approaches frame by frame if
 * animated.
 */
#include "ui/views/tile_map/map_scroll.h"

#include "engine/scene/stage.h"

namespace quorvel {
namespace {

constexpr float kWheelStep = 48;

Vec2 ClampedToUnit(Vec2 v) { return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)}; }

// An axis without travel gives 0.
Vec2 ShareOf(Vec2 units, Vec2 travel) {
  return {travel.x > 0 ? units.x / travel.x : 0, travel.y > 0 ? units.y / travel.y : 0};
}

}  // namespace

MapScroll::MapScroll(float arrival_distance)
    : content_(Add("content").Place(kBottomLeft, {}, {})), arrival_distance_(arrival_distance) {
  clip = true;
  on_drag = [this](const Pointer& pointer) { ScrollBy(-pointer.delta); };
  on_wheel = [this](const Pointer& pointer) { ScrollBy(pointer.delta * kWheelStep); };
}

Vec2 MapScroll::Travel(Vec2 own_size) const {
  return {std::max(content_.size.x - own_size.x, 0.f), std::max(content_.size.y - own_size.y, 0.f)};
}

void MapScroll::Arrange(Vec2 own_size) {
  // On whole pixels, so that the markers keep their size and their place on the ground as the map moves.
  const float pixels = Stage::Current().PixelsPerUnit();
  const Vec2 offset = Travel(own_size) * m_curpos * pixels;
  content_.position = -Vec2{std::round(offset.x), std::round(offset.y)} / pixels;
}

void MapScroll::ScrollBy(Vec2 units) {
  // A locked map ignores the pointer entirely, so an automatic scroll runs on.
  if (!Scrollable) return;
  m_bAutoScrolling = false;
  m_curpos = ClampedToUnit(m_curpos + ShareOf(units, Travel(Size())));
}

void MapScroll::Scrolling(float x, float y, bool animated) {
  m_destpos = ClampedToUnit({x, y});
  m_bAutoScrolling = animated;
  if (!animated) m_curpos = m_destpos;
}

void MapScroll::CentreOn(Vec2 map_point, bool animated) {
  const Vec2 view = Size();
  // For content 1000 wide in a view of 200, point 500 gives (500 - 100) / 800 = 0.5. Points near
  // an edge are clamped by Scrolling.
  const Vec2 target = ShareOf(map_point - view / 2, Travel(view));
  Scrolling(target.x, target.y, animated);
}

void MapScroll::Update() {
  if (!m_bAutoScrolling) return;
  // A share of the travel, not a distance: speed 1.5 over 0.02 seconds moves 0.03 on each axis.
  const float step = std::max(m_map_move_speed * Scheduler::Current().DeltaTime(), 0.f);
  const Vec2 way = m_destpos - m_curpos;
  m_curpos += {std::clamp(way.x, -step, step), std::clamp(way.y, -step, step)};
  const Vec2 left = m_destpos - m_curpos;
  if (std::abs(left.x) >= arrival_distance_ || std::abs(left.y) >= arrival_distance_) return;
  m_curpos = m_destpos;
  m_bAutoScrolling = false;
}

}  // namespace quorvel
