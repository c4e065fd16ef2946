#pragma once

#include "campaign/commands/command_steps.h"

// Tables that are only read. Each ends when the player closes it.
namespace quorvel {

enum class InfoList { Factions, Cities, OwnOfficers, OwnCities, AllOfficers, Treasures };

Task<> ShowInfoList(CommandSteps& steps, InfoList kind, std::string title);
// The city's serving officers, then its unaffiliated ones; nothing when it has neither.
Task<> ShowCityOfficers(CommandSteps& steps, const DataCity& city);

}  // namespace quorvel
