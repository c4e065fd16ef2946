/*
 * Places shown children in rows, columns and grids, and works out the size a container would like.
 * Box measures and arranges through the same Share and Length, so its preferred size agrees with
 * its layout; Grid does so through ColumnsIn for its height. Hidden children take neither room nor
 * a gap. Positions are counted downward from the top left until PutAt converts them.
 */
#include "engine/canvas/layouts.h"

#include "engine/base/numbers.h"

namespace quorvel {
namespace {

std::vector<Node*> ShownChildren(const Node& node) {
  std::vector<Node*> shown = node.Children();
  std::erase_if(shown, [](const Node* child) { return !child->ActiveSelf(); });
  return shown;
}

// A centred pivot lets a child scale and turn in its place.
void PutAt(Node& child, Vec2 from_top_left, Vec2 size) {
  child.anchor_min = child.anchor_max = kTopLeft;
  child.pivot = kCentre;
  // Node space has y upward, and the position is that of the centre: a corner at (10, 20) with
  // size (40, 30) gives (30, -35).
  child.position = (from_top_left + size / 2) * Vec2{1, -1};
  child.size = size;
}

float Breadth(const Node& child, float available) { return child.cross_extent > 0 ? child.cross_extent : available; }

// Gaps lie only between cells: three of 20 with a gap of 5 span 70.
float Span(int count, float cell, float gap) { return count > 0 ? count * (cell + gap) - gap : 0; }

}  // namespace

// Two passes: fixed and measured lengths first, with flexible children entered as 0, then the
// remainder split by flex.
std::vector<Box::Slot> Box::Share(std::optional<float> room, float breadth) {
  std::vector<Slot> slots;
  float shares = 0;
  for (Node* child : ShownChildren(*this)) {
    float length = child->extent;
    if (length == kFit || (length == 0 && !room)) {
      length = vertical ? child->PreferredHeight(Breadth(*child, breadth)) : child->PreferredWidth();
    } else if (length == 0) {
      shares += child->flex;
    }
    slots.push_back({child, length});
  }
  // Shares are counted only when there is a room, so `*room` below is always set.
  if (shares <= 0) return slots;
  // With room 100, spacing 10, one child of 20 and two with flex 1 and 2, 60 is left and they get
  // 20 and 40.
  const float left_over = std::max(*room - Length(slots), 0.f);
  for (Slot& slot : slots) {
    if (slot.child->extent == 0) slot.length = left_over * slot.child->flex / shares;
  }
  return slots;
}

float Box::Length(const std::vector<Slot>& slots) const {
  float length = Span(static_cast<int>(slots.size()), 0, spacing);
  for (const Slot& slot : slots) length += slot.length;
  return length;
}

void Box::Arrange(Vec2 own_size) {
  // Works as a row, with the axes swapped for a column.
  const auto oriented = [&](Vec2 v) { return vertical ? Vec2{v.y, v.x} : v; };
  const Vec2 room = oriented(own_size - padding.Total());
  const Vec2 gather = oriented({align.x, 1 - align.y});
  const std::vector<Slot> slots = Share(room.x, room.y);
  // Overlong content starts at the padding and runs past the far end, as spare room never goes
  // below 0.
  float along = std::max(room.x - Length(slots), 0.f) * gather.x;
  for (const auto& [child, length] : slots) {
    const float breadth = Breadth(*child, room.y);
    const Vec2 corner = oriented({along, (room.y - breadth) * gather.y}) + Vec2{padding.left, padding.top};
    PutAt(*child, corner, oriented({length, breadth}));
    along += length + spacing;
  }
}

float Box::PreferredWidth() {
  if (!vertical) return Length(Share(std::nullopt, 0)) + padding.Total().x;
  float widest = 0;
  for (Node* child : ShownChildren(*this)) widest = std::max(widest, Breadth(*child, child->PreferredWidth()));
  return widest + padding.Total().x;
}

float Box::PreferredHeight(float width) {
  const float inner = width - padding.Total().x;
  if (vertical) return Length(Share(std::nullopt, inner)) + padding.Total().y;
  float tallest = 0;
  // Widths are settled first, because a child's height may depend on its width.
  for (const auto& [child, length] : Share(inner, 0)) {
    tallest = std::max(tallest, Breadth(*child, child->PreferredHeight(length)));
  }
  return tallest + padding.Total().y;
}

int Grid::ColumnsIn(float width) const {
  if (columns > 0) return columns;
  // The extra gap pairs every cell with one: width 100, cell 30 and gap 5 give 105 / 35 = 3. The
  // result is at least 1, since callers divide by it.
  return std::max(1, ToInt((width - padding.Total().x + spacing.x) / std::max(cell_size.x + spacing.x, 1.f)));
}

void Grid::Arrange(Vec2 own_size) {
  const int count = ColumnsIn(own_size.x);
  Vec2 cell = cell_size;
  if (cell.x <= 0) cell.x = (own_size.x - padding.Total().x + spacing.x) / count - spacing.x;
  int index = 0;
  for (Node* child : ShownChildren(*this)) {
    const int row = index / count, column = index++ % count;
    PutAt(*child, Vec2{padding.left + column * (cell.x + spacing.x), padding.top + row * (cell.y + spacing.y)}, cell);
  }
}

float Grid::PreferredWidth() {
  const int count = static_cast<int>(ShownChildren(*this).size());
  return Span(columns > 0 ? std::min(columns, count) : count, cell_size.x, spacing.x) + padding.Total().x;
}

float Grid::PreferredHeight(float width) {
  const int across = ColumnsIn(width);
  // Rounds up: 7 children across 3 columns need 3 rows.
  const int rows = (static_cast<int>(ShownChildren(*this).size()) + across - 1) / across;
  return Span(rows, cell_size.y, spacing.y) + padding.Total().y;
}

}  // namespace quorvel
