#pragma once

#include <initializer_list>

#include "campaign/turn/controller.h"
#include "drivers/game/game_driver.h"

// Plays the campaign scene through a game driver.
namespace quorvel {

// Makes the story the game in play with these human factions, without entering the scene yet.
DataStory& SetUpCampaign(GameDriver& game, int sid, std::initializer_list<int> humans);
l1_logic& EnterCampaign(GameDriver& game, L1_INTERRUPT reason);

// The story's current war, as the battle scene would hand it back: everybody in `from` has attacked `city`.
DataBattle& StageWar(DataCity& from, DataCity& city, bool won);

// Answers a report, a message, a spoken line or a confirmation, if one is waiting.
void ClickAway(l1_logic& logic);
// Clicks everything away until the condition holds; a table or another dialog is left for the caller.
void PlayUntil(GameDriver& game, const std::function<bool()>& condition);
// Until a human faction may give a command.
l1_logic& PlayUntilIdle(GameDriver& game);

}  // namespace quorvel
