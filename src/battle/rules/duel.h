#pragma once

#include <deque>

#include "battle/rules/battle.h"

namespace quorvel {

// Who strikes, eleven times over: the first striker, then ten shared by the cubes of the duel strengths.
std::deque<DataHero*> GenPkQue(DataHero& first, DataHero& second, Random& random);

// The fight alone; the outcome is left in the officers' stamina.
Task<> DoPk(Battle& battle, l2_ui_army& source, l2_ui_army& target);

// The challenge, the duel if it is accepted, and what becomes of the loser and his army.
Task<> DoYiji(Battle& battle, l2_ui_army& source, l2_ui_army& target);

}  // namespace quorvel
