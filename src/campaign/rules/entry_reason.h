#pragma once

#include <optional>

#include "core/records/named_enum.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(L1_INTERRUPT, NONE = 0, NEW = 1, TURN = 2, SAVE = 3, LOAD = 4, BATTLE_PLAYER = 5, BATTLE_AI = 6);

// The slot that the game in play was last saved into or loaded from, and the month it was at then.
struct SavePoint {
  int slot = 0;
  int year = 0;
  int month = 0;
};

// Why the campaign scene is entered. Whoever leads there sets it first; it outlives scene loads.
struct CampaignEntry {
  static inline L1_INTERRUPT m_interrupt = L1_INTERRUPT::NONE;
  // None for a new game until it is saved: what quitting would lose.
  static inline std::optional<SavePoint> m_last_save;
};

}  // namespace quorvel
