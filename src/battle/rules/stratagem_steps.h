#pragma once

#include "battle/rules/battle.h"

// The steps that the stratagems share.
namespace quorvel::stratagem {

void Pay(const Battle& battle, l2_ui_army& source, L2ARMYCMD cmd);
// Pays, and the officer says the line.
Task<> Cast(Battle& battle, l2_ui_army& source, L2ARMYCMD cmd, const char* line);
// `target` may be null.
Task<> NoteFailure(Battle& battle, const l2_ui_army& source, const l2_ui_army* target);
// The target suffers a stratagem's damage, of which this share is only wounded.
Task<> Strike(Battle& battle, const l2_ui_army& source, l2_ui_army& target, int base, float wounded_share);
// All its wounded return to the ranks.
Task<> Heal(Battle& battle, l2_ui_army& army);
// What is left of a flood's base damage against the target's formation.
int FloodDamage(float base, const l2_ui_army& target);

}  // namespace quorvel::stratagem
