#pragma once

#include "core/records/story.h"

// A computer faction's care for its armies. A task that gives false is over for the month.
namespace quorvel {

// Moves officers towards the danger.
bool AIJunshiBushu(DataGroup& group);
// Balances gold and food, raises soldiers, hands out the reserves and trains.
bool AIJunshiFazhan(DataGroup& group);
void AIJunshiDevlep(DataGroup& group);
// The computer has no way of containing an enemy; drawing this task wastes the draw.
bool AIQianzhiDiren(DataGroup& group);

}  // namespace quorvel
