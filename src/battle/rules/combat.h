#pragma once

#include "battle/rules/battle.h"

// Fights between armies. As with every action, marking the source as having acted is the caller's business.
namespace quorvel {

// The cell catches fire, if it can burn.
Task<> SetAlight(Battle& battle, GRIDXY cell);

// One strike and its counter; both are much weaker for an army that only assists.
Task<> DoAttackNormalAtom(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool assist);
// The normal attack, which friends next to the target may join.
Task<> DoAttackNormalConroute(Battle& battle, l2_ui_army& source, l2_ui_army& target);
Task<> DoAttackTujiInternal(Battle& battle, l2_ui_army& source, l2_ui_army& target);
// Arrows or fire arrows, with the return shot and the assists.
Task<> DoAttackGongshiInternal(Battle& battle, l2_ui_army& source, l2_ui_army& target, bool fire);
// The joint attack.
Task<> DoYiqiInternal(Battle& battle, l2_ui_army& source, l2_ui_army& target);

}  // namespace quorvel
