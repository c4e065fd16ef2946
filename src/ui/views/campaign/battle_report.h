#pragma once

#include <array>

#include "core/records/battle.h"
#include "ui/toolkit/parts.h"

namespace quorvel {

// Who won a battle and how it ended, and both sides' strength and losses.
class ui_zhanbao : public Dialog {
 public:
  ui_zhanbao();

  // The record's end totals must have been worked out.
  void Show(const DataBattle& battle);
  void Close() { Dismiss(); }

  bool Clicked = false;

 private:
  static constexpr std::size_t kLines = 9;
  using SideTexts = std::array<Text*, kLines>;

  static void ShowSide(const SideTexts& texts, const DataBattle& battle, bool attacker);

  Text &winner_, &ending_;
  SideTexts attacker_, defender_;
};

}  // namespace quorvel
