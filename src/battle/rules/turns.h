#pragma once

#include <optional>

#include "battle/rules/battle.h"

namespace quorvel {

// Plays the battle from the first weather to the result, which it leaves in the war record.
Task<BattleEnd> RunBattle(Battle& battle);

// Why the battle is over, if it is.
std::optional<BattleEnd> FindEnd(const Battle& battle);

// Whether none of its armies can act any more today.
bool IsGroupTurnEnd(const Force& force);

}  // namespace quorvel
