#pragma once

#include "battle/rules/battle.h"

namespace quorvel {

// As a catch rate: derive it from the war abilities of the two officers.
inline constexpr float kCatchByStrength = -1;

// Takes a destroyed army out of the battle.
void doArmyDead(Battle& battle, l2_ui_army& army);
// The news of a defeat, the fate of the beaten officer, and what the victor gains.
Task<> DoKill(Battle& battle, l2_ui_army& victor, l2_ui_army& defeated, float catch_rate);
// Both of those, for an army that has no soldiers left; nothing for one that has.
Task<> DefeatIfSpent(Battle& battle, l2_ui_army& victor, l2_ui_army& army, float catch_rate = kCatchByStrength);

// The army marches off the field.
Task<> DoLeaveInternal(Battle& battle, l2_ui_army& army);

// Experience and merit for the army's officer; a player is told of the skills that this unlocks.
Task<> Reward(Battle& battle, l2_ui_army& army, int exp, int merit = 0);

}  // namespace quorvel
