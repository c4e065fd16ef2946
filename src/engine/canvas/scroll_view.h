#pragma once

#include "engine/canvas/layouts.h"

namespace quorvel {

// A clipped window on a column that is as tall as its children need, scrolled by dragging and by the wheel. Give
// each child of `content` an `Extent`, or leave it to take its preferred height.
class ScrollView : public Image {
 public:
  explicit ScrollView(float spacing = 0, Insets padding = {});

  // From the top.
  float Offset() const { return offset_; }
  void ScrollTo(float offset);
  // Scrolls just far enough to show a descendant.
  void Reveal(Node& node);
  void Arrange(Vec2 own_size) override;

  Column& content;
  Image& bar;  // shown while there is more than fits

 private:
  float offset_ = 0;
};

}  // namespace quorvel
