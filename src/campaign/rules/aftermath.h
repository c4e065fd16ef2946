#pragma once

#include "core/records/battle.h"

// What a war leaves behind, whichever way it was decided. Applied once, in this order.
namespace quorvel {

// The wounded return; the attackers lose morale and training.
void OnBattleEndRestoreShangbing(DataBattle& battle);
// The winner gets the food left in the field, and a winning attacker loots.
void OnBattleEndRestoreResource(DataBattle& battle);
// A large attack damages the city.
void OnBattleEndReduceCityDev(DataBattle& battle);

}  // namespace quorvel
