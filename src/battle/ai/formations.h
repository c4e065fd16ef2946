#pragma once

#include <vector>

#include "battle/rules/battle.h"

// The computer's choices of formation. A change uses the army's turn unless its officer has BUZHEN.
namespace quorvel::tactics {

// In the order the officer learned them.
std::vector<const FormatInfo*> KnownFormations(const Battle& battle, const l2_ui_army& army);
// Nothing happens for the formation it already has.
Task<> TakeFormation(Battle& battle, l2_ui_army& army, int formation);

// The best on the ground it stands on. These two also decide whether it fights on foot or with the bow.
Task<> ChangeZhenxingForDefend(Battle& battle, l2_ui_army& army);
Task<> ChangeBestZhenxingForAttack(Battle& battle, l2_ui_army& army);
// The best for the way it fights, whatever the ground.
Task<> AIChangeBestZhenxing(Battle& battle, l2_ui_army& army);
// The fastest on the ground that today's part of the path mostly crosses.
Task<> ChangeZhengxingForMoving(Battle& battle, l2_ui_army& army, CellList path);

}  // namespace quorvel::tactics
