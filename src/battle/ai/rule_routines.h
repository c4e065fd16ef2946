#pragma once

#include "battle/rules/battle.h"

// The first generation's day for one army. The caller marks the army as having acted.
namespace quorvel::tactics {

Task<> AttackByRules(Battle& battle, l2_ui_army& army);
Task<> DefendByRules(Battle& battle, l2_ui_army& army);

// Falls back on a castle cell, and shoots from there.
Task<> AIRetrie(Battle& battle, l2_ui_army& army);

}  // namespace quorvel::tactics
