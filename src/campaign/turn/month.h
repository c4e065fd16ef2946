#pragma once

#include "campaign/turn/controller.h"

namespace quorvel {

// Advances the calendar and runs the monthly, seasonal and yearly processing.
Task<> OnMonthIncreace(l1_logic& logic);

}  // namespace quorvel
