#pragma once

#include "battle/rules/battle.h"
#include "battle/rules/path_finder.h"

namespace quorvel {

// How to choose among free cells: the least threatened, or the nearest to the army.
enum class POSTYPE { SAFE = 0, SHORT = 1 };

// A player's march to a cell of the move range. It uses up a speed march and draws no consequences yet.
Task<> DoMoveInternal(Battle& battle, l2_ui_army& army, GRIDXY target);
// A march as far towards the cell as the day allows, with its consequences.
Task<> DoAIMoveInternal(Battle& battle, l2_ui_army& army, GRIDXY target);

// What follows from standing on a new cell: camp, castle flag and resistance, then the marsh.
Task<> EnterCell(Battle& battle, l2_ui_army& army);

// A cell within three steps of `centre`, as near to it as possible, that the army can reach and stop on.
std::optional<GRIDXY> AIGetFreeGridAround(const Battle& battle, const l2_ui_army& army, GRIDXY centre, POSTYPE postype);

// It loses its formation and what is left of its turn.
void Confuse(l2_ui_army& army);

}  // namespace quorvel
