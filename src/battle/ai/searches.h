#pragma once

#include <optional>

#include "battle/rules/battle.h"

namespace quorvel::tactics {

// Which castle cells count: those without an army, or those without the attacker's flag.
enum class AI_CITY_FILTER { EMPTY = 0, NO_OCCUPT = 2 };

// The nearest such cell that the army can reach; the first in row order among equals.
std::optional<GRIDXY> GetNearestCity(const Battle& battle, const l2_ui_army& army, AI_CITY_FILTER filter);
// With `checkattackable`, only an enemy that it can get at and harm. Null without one.
l2_ui_army* GetNearestEnemy(const Battle& battle, const l2_ui_army& army, bool checkattackable);

// Turns the army by the computer's own bands, which are not those of the flanks.
void DirToDestArmy(l2_ui_army& army, const l2_ui_army& target);
// Keeps its facing when there is none.
void FaceNearestEnemy(const Battle& battle, l2_ui_army& army);

}  // namespace quorvel::tactics
