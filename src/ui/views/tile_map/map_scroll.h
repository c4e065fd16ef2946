#pragma once

#include "engine/scene/node.h"

namespace quorvel {

// A window on a map larger than itself, scrolled by dragging and by the wheel.
class MapScroll : public Node {
 public:
  // An automatic scroll jumps the last `arrival_distance` of its way.
  explicit MapScroll(float arrival_distance);

  // Each coordinate is in 0..1. A tap or a drag stops an animated scroll.
  void Scrolling(float x, float y, bool animated = true);
  void CentreOn(Vec2 map_point, bool animated);
  bool AutoScrolling() const { return m_bAutoScrolling; }
  Vec2 NormalizedPosition() const { return m_curpos; }
  void Arrange(Vec2 own_size) override;

  bool Scrollable = true;
  float m_map_move_speed = 1.5f;

 protected:
  void Update() override;

  Node& content_;
  bool m_bAutoScrolling = false;

 private:
  void ScrollBy(Vec2 units);
  // How far the content can move.
  Vec2 Travel(Vec2 own_size) const;

  float arrival_distance_;
  Vec2 m_curpos, m_destpos;
};

}  // namespace quorvel
