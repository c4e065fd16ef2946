#pragma once

#include <gtest/gtest.h>

#include "core/records/battle.h"
#include "core/store/datacenter.h"
#include "drivers/commands/command_taps.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"
#include "engine/canvas/controls.h"

namespace quorvel {

// The campaign scene in February, in the turn of faction 1, which has 5 commands, 10000 gold and 20000 food.
//
//   1 - 2 - 4 - 5    faction 1: lord 11, strategist 12 and 13 in city 1; governor 14, 15 and 16 in city 2
//       | \ |        faction 2: lord 21 in city 5; governor 22 and 23 in city 4
//       3   6        faction 3: lord 31, 32 and 33, with 6000 soldiers each, in city 6; city 3 is empty
//
// Officer 41 is unaffiliated in city 1, and 42 a hermit in city 2. Lord 11 holds treasure 1, and 13 holds 2 and 3.
// Abilities are 50, but the strategist's wits are 95 and the hermit's abilities 40.
class SmallCampaign : public testing::Test {
 protected:
  SmallCampaign();
  // Checks the story's links, and that nothing was logged as an error.
  ~SmallCampaign() override;

  void Play(const std::string& steps) { PlaySteps(game, steps); }
  // Plays the steps, after which the command must come to its end by itself.
  void Finish(const std::string& steps);
  // Waits for a message box or a speech, expects the text in it and taps it away.
  template <typename... Args>
  void Read(const std::string& box, std::string_view key, const Args&... args) {
    ReadText(box, LANG::format(key, args...));
  }
  void ReadText(const std::string& box, const std::string& text);
  bool Says(const std::string& box, const std::string& text);
  int Rows();
  // The ids of the cities that can be picked.
  std::vector<int> Offered();
  // Everything a command could change.
  std::string State();

  DataStory& story() { return CurrentStory(); }
  DataGroup& faction(int id = 1) { return *story().GetGroup(id); }
  DataCity& city(int id) { return *story().GetCity(id); }
  DataHero& hero(int id) { return *story().GetHero(id); }
  DataRelation& relation(int a, int b) { return *story().GetRelation(a, b); }
  std::string Name(int id) { return hero(id).Name(); }

  GameDriver game;
  LogCapture log;
};

}  // namespace quorvel
