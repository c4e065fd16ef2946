#pragma once

#include "engine/canvas/image.h"

namespace quorvel {

// Lines its shown children up, on an optional background. Each child takes its `Extent`, or else its `Flex` share of
// what is left, and is stretched across unless it has a breadth of its own.
class Box : public Image {
 public:
  Box(bool is_vertical, float gap, Insets margin) : vertical(is_vertical), spacing(gap), padding(margin) {}

  void Arrange(Vec2 own_size) override;
  float PreferredWidth() override;
  float PreferredHeight(float width) override;

  bool vertical;
  float spacing;
  Insets padding;
  // Where the children gather when none stretches, and where a narrow one sits across.
  Vec2 align = kCentre;

 private:
  struct Slot {
    Node* child;
    float length;
  };

  // With no room, every child takes what it needs.
  std::vector<Slot> Share(std::optional<float> room, float breadth);
  float Length(const std::vector<Slot>& slots) const;
};

// Left to right.
class Row : public Box {
 public:
  explicit Row(float gap = 0, Insets margin = {}) : Box(false, gap, margin) {}
};

// Top to bottom.
class Column : public Box {
 public:
  explicit Column(float gap = 0, Insets margin = {}) : Box(true, gap, margin) { align = kTop; }
};

// Equal cells, row by row from the top left. A cell width of 0 shares the width between the columns, and 0 columns
// means as many as fit.
class Grid : public Image {
 public:
  Grid(int column_count, Vec2 cell, Vec2 gap = {}, Insets margin = {})
      : columns(column_count), cell_size(cell), spacing(gap), padding(margin) {}

  void Arrange(Vec2 own_size) override;
  float PreferredWidth() override;
  float PreferredHeight(float width) override;

  int columns;
  Vec2 cell_size, spacing;
  Insets padding;

 private:
  int ColumnsIn(float width) const;
};

}  // namespace quorvel
