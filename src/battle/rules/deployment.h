#pragma once

#include "battle/rules/battle.h"

namespace quorvel {

// Posts the defender's garrison on the defence points, the best first, unless its commander deploys it himself.
Task<> SetDefenderArmyPosition(Battle& battle);
// Places every army that has arrived by today. One for which the whole field has no room waits for another day.
Task<> SetArmyPositionInit(Battle& battle);
// An attacker who deploys his own armies chooses his camp among their cells.
Task<> SetAttackerBase(Battle& battle);

}  // namespace quorvel
