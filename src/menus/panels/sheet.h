#pragma once

#include "ui/toolkit/parts.h"

namespace quorvel {

// A tall panel with a title bar, over a dimmed screen, for forms and long texts. It starts hidden.
class Sheet : public Image {
 public:
  // Without `back` there is no Back button.
  Sheet(std::string caption, Action back);

  void Present() { Raise(*this); }
  void Dismiss() { SetActive(false); }
  void Arrange(Vec2 own_size) override;

  Panel& panel;
  TitleBar& bar;
};

}  // namespace quorvel
