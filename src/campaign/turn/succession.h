#pragma once

#include "campaign/turn/controller.h"

// Keeps the factions whole after a loss, and ends the game.
namespace quorvel {

// Appoints a governor; a human faction is asked where there is a choice.
Task<> SelectTaishou(l1_logic& logic, DataCity& city);
// Fills every vacant governor's post of the story.
Task<> CheckNeedTaishou(l1_logic& logic);
// Finds a lord, then governors, for a faction that has officers but no lord, and renews their loyalty.
Task<> SelectMaster(l1_logic& logic, DataGroup& group, const DataHero& lastMaster);
// Ends the faction and runs the defeat test.
Task<> GroupDead(l1_logic& logic, DataGroup& group, const DataHero& lastMaster);
// One of the two above, for a faction that has lost its lord.
Task<> ReplaceLord(l1_logic& logic, DataGroup& group, const DataHero& lastMaster);
// The officer dies, with all that follows from it.
Task<> OnHereDead(l1_logic& logic, DataHero& hero);
// A story's script may take a lord from his faction or a governor from his city; this finds their successors.
Task<> FillVacancies(l1_logic& logic);

// Both end at once while the game goes on, and never once it is over.
Task<> CheckWin(l1_logic& logic);
Task<> CheckDead(l1_logic& logic);

}  // namespace quorvel
