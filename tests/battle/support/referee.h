#pragma once

#include <map>
#include <set>

#include "battle/rules/battle.h"

namespace quorvel {

// A presenter that checks the battle between any two actions. It throws what it finds, which ends the battle.
class Referee : public Presenter {
 public:
  Task<> Present(BattleEvent event) override;

  const Battle* battle = nullptr;
  bool waits = false;  // every event takes a frame, as on a screen
  std::map<L2ARMYCMD, int> commands;

 private:
  void Inspect(const BattleEvent& event);
  void CheckText(const BattleText& text);
  void CheckField() const;
  void CheckOutcome() const;

  int events_ = 0;
  std::set<const char*> known_keys_;
};

}  // namespace quorvel
