#include "engine/canvas/scroll_view.h"

namespace quorvel {
namespace {

constexpr float kWheelStep = 32;
constexpr float kBarWidth = 2, kShortestBar = 12;

}  // namespace

ScrollView::ScrollView(float spacing, Insets padding)
    : content(Add<Column>("content", spacing, padding)), bar(Add<Image>("bar", Color{160, 160, 160, 160})) {
  clip = true;
  on_drag = [this](const Pointer& pointer) { ScrollTo(offset_ + pointer.delta.y); };
  on_wheel = [this](const Pointer& pointer) { ScrollTo(offset_ - pointer.delta.y * kWheelStep); };
}

void ScrollView::ScrollTo(float offset) {
  offset_ = offset;
  Arrange(Size());
}

void ScrollView::Reveal(Node& node) {
  const Rect window = CanvasRect(), wanted = node.CanvasRect();
  ScrollTo(offset_ - std::max(wanted.Top() - window.Top(), std::min(wanted.y - window.y, 0.f)));
}

void ScrollView::Arrange(Vec2 own_size) {
  for (Node* child : content.Children()) {
    if (child->extent == 0) child->extent = kFit;
  }
  const float height = content.PreferredHeight(own_size.x);
  const float hidden = std::max(height - own_size.y, 0.f);
  offset_ = std::clamp(offset_, 0.f, hidden);
  content.DockTop(height, {0, -offset_, 0, 0});

  bar.alpha = hidden > 0 ? 1 : 0;
  if (hidden <= 0) return;
  const float length = std::max(own_size.y * own_size.y / height, kShortestBar);
  bar.Place(kTopRight, {0, -(own_size.y - length) * offset_ / hidden}, {kBarWidth, length});
}

}  // namespace quorvel
