#pragma once

#include "battle/rules/battle.h"

namespace quorvel::tactics {

// The second generation's day for one army: it goes for the best-rated cell, in the formation that suits the march
// or the fight, and takes the best-rated action there.
Task<> AIArmyAdv(Battle& battle, l2_ui_army& army);

}  // namespace quorvel::tactics
