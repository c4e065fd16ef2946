#pragma once

#include <array>

#include "core/records/battle.h"
#include "ui/toolkit/parts.h"

namespace quorvel {

// One side's figures in the battle report, counting only the armies that took the field.
struct ReportSide {
  int from_start = 0;  // the side's own armies there from the first day
  int came_later = 0;  // its own armies that marched in on a later day
  int allied = 0;      // the ally's armies that took the field
  int total = 0;       // all three
  int dead = 0;        // soldiers lost
  int wounded = 0;
  int never_arrived = 0;  // own and allied soldiers still marching when the battle ended
  int fallen = 0;         // officers slain
  int captives = 0;       // enemy officers this side took, counted for the winner only
  int fled = 0;           // officers whose armies were routed and who got away

  // The end totals of the record must have been worked out.
  static ReportSide Of(const DataBattle& battle, bool attacker);
};

// Who won a battle and how it ended, and both sides' strength and losses.
class ui_zhanbao : public Dialog {
 public:
  ui_zhanbao();

  // The record's end totals must have been worked out.
  void Show(const DataBattle& battle);
  void Close() { Dismiss(); }

  bool Clicked = false;

 private:
  static constexpr std::size_t kLines = 12;
  using SideTexts = std::array<Text*, kLines>;

  static void ShowSide(const SideTexts& texts, const DataBattle& battle, bool attacker, const ReportSide& side);

  Text &winner_, &ending_;
  SideTexts attacker_, defender_;
  std::array<Row*, kLines> rows_{};
};

}  // namespace quorvel
