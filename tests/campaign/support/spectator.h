#pragma once

#include <set>

#include "campaign/rules/data_checks.h"
#include "campaign/support/campaign_driver.h"

namespace quorvel {

// Watches the computer play every faction of a story in the real campaign scene, and checks each month and each
// attack.
class Spectator {
 public:
  Spectator(int sid, uint64_t seed);

  // Stops early at a finding or when one faction is left.
  void Watch(int months);
  // Saves in slot 1 with the first faction as the human in turn. The game cannot be watched any further.
  void Save();
  // Saves in slot 1, loads that game and saves it in slot 2, and tells whether the two saves hold the same game. The
  // game cannot be watched any further.
  void SaveAndReload();
  // The saved game of slot 1, as `SavedDocument` gives it.
  std::string SavedGame() const;

  DataStory& story() { return logic_.story(); }
  GameDriver& game() { return game_; }

  Findings findings;
  int wars = 0;
  int attacks = 0;       // sent, on cities with or without a faction
  int cities_taken = 0;  // from another faction
  int cities_settled = 0;
  std::set<int> starved;  // factions that ended a month without food

 private:
  bool PlayMonth();
  void Count();
  void Check();

  GameDriver game_;
  l1_logic& logic_;
  std::shared_ptr<DataBattle> last_war_;
  size_t officers_;
  std::set<int> attacked_;  // the cities attacked this month
  Subscription attacks_, wars_;
};

}  // namespace quorvel
