#pragma once

#include "battle/rules/battle.h"

namespace quorvel {

// Sets the weather, or draws it for NONE, and draws the wind.
Task<> UpdateWeather(Battle& battle, WEATHER weather);
// Fires spread and go out as the weather and the wind have it.
void UpdateFire(Battle& battle);

// The night between two days: weather, desertion, rest, fire, recovery and food. True when an army died in the fire.
Task<bool> OnOneDay(Battle& battle);

}  // namespace quorvel
