#pragma once

#include <deque>

#include "campaign/turn/controller.h"

namespace quorvel {

// Plays the computer factions on the screen; what they decide is in campaign/ai. A result of true means that an attack
// on a human faction is loading the battle scene.
struct l1_ai {
  // The factions still to play this month, the one in turn first. It outlives the trip to the battle scene.
  static inline std::deque<int> group_que;

  static Task<bool> DoAI(l1_logic& logic);
  static Task<bool> AIProcAttack(l1_logic& logic, DataGroup& group, DataCity& dest);
  // For developers: the owner of city 7 attacks city 10 in force.
  static Task<> AITestAttack(l1_logic& logic);
};

}  // namespace quorvel
