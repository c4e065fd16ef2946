#pragma once

#include "campaign/turn/controller.h"

// What a human faction is asked after a battle or a death. None of these changes the mode of the campaign.
namespace quorvel {

// Stores the captive's fate in his army.
Task<> PlayerProcZhanfu(l1_logic& logic, DataGroup& wingroup, DataArmy& darmy);
Task<> PlayerSelectNewMaster(l1_logic& logic, DataGroup& group);
// Without `force` the player may back out.
Task<> RenmingTaishouInternalCoroutine(l1_logic& logic, DataCity& destcity, bool force);

}  // namespace quorvel
