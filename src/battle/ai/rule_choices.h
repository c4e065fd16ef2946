#pragma once

#include "battle/rules/battle.h"

// The first generation's actions. Each marks the army as having acted if it finds something to do.
namespace quorvel::tactics {

// The first stratagem of a fixed list that is worth trying.
Task<> DoSkill(Battle& battle, l2_ui_army& army);
// An attack in the way the army fights; without one it faces the nearest enemy.
Task<> AttackWeakestArmy(Battle& battle, l2_ui_army& army, bool beforeMove);

}  // namespace quorvel::tactics
