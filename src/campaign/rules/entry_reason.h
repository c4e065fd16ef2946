#pragma once

#include "core/records/named_enum.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(L1_INTERRUPT, NONE = 0, NEW = 1, TURN = 2, SAVE = 3, LOAD = 4, BATTLE_PLAYER = 5, BATTLE_AI = 6);

// Why the campaign scene is entered. Whoever leads there sets it first; it outlives scene loads.
struct CampaignEntry {
  static inline L1_INTERRUPT m_interrupt = L1_INTERRUPT::NONE;
};

}  // namespace quorvel
