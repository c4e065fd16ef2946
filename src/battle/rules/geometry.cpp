/*
 * Sorts an offset into front, flank or back by weighing its part along the facing against its part
 * across it, and finds a facing by trying that same test on the directions in turn.
 */
#include "battle/rules/geometry.h"

namespace quorvel {

Side SideOf(DIR facing, GRIDXY offset) {
  const bool vertical = facing == DIR::UP || facing == DIR::DOWN;
  const int sign = facing == DIR::UP || facing == DIR::RIGHT ? 1 : -1;
  const int ahead = sign * (vertical ? offset.y : offset.x);
  const int aside = std::abs(vertical ? offset.x : offset.y);
  if (ahead >= aside) return Side::Front;
  return -ahead > aside ? Side::Back : Side::Flank;
}

DIR FacingTowards(GRIDXY from, GRIDXY to) {
  const GRIDXY offset(to.x - from.x, to.y - from.y);
  // Equal cells give DOWN, as a zero offset counts as front.
  for (DIR dir : {DIR::DOWN, DIR::UP, DIR::LEFT}) {
    if (SideOf(dir, offset) == Side::Front) return dir;
  }
  return DIR::RIGHT;
}

}  // namespace quorvel
