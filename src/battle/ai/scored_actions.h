#pragma once

#include <vector>

#include "battle/rules/battle.h"

namespace quorvel::tactics {

// One action that the army could take.
struct AttackMethod {
  L2ARMYCMD cmd;
  const l2_ui_army* dest;  // null for a command without a target
  int total_score;
};

// The actions worth considering. Some get on the list only by a draw against their chance of success.
std::vector<AttackMethod> RateActions(const Battle& battle, const l2_ui_army& army, bool beforeMove);

// Takes the best of them, if there is any.
Task<> AttackWeakestArmyAdv(Battle& battle, l2_ui_army& army, bool beforeMove);

}  // namespace quorvel::tactics
