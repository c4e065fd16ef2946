#pragma once

#include <string>
#include <vector>

#include "drivers/game/game_driver.h"

// Plays the campaign scene from a line of steps, such as "domestic menu/3 @1 #13 list/ok confirm/ok msgbox". "@1" is
// the marker of city 1, "#13" the table row that names officer 13, and anything else the path of a control.
namespace quorvel {

std::vector<std::string> SplitSteps(const std::string& steps);
void PlaySteps(GameDriver& game, const std::string& steps);

// Taps Back until the command bar answers again.
void BackOut(GameDriver& game);

// Enters the campaign scene in the turn of a faction of the game in play, as a loaded save would.
void EnterTurn(GameDriver& game, int faction, int commands);

}  // namespace quorvel
