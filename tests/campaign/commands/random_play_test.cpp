/*
 * Taps at random through the campaign scene for 2000 taps and checks the story whenever the player
 * is back at the command bar. Choices weighs what can be tapped, and the loop picks from it, tops
 * up commands and gold and goes on, so the month never has to end. The log is read at the end for
 * errors that did not show in the data.
 */
#include <gtest/gtest.h>

#include "campaign/rules/data_checks.h"
#include "campaign/turn/controller.h"
#include "core/store/datacenter.h"
#include "drivers/commands/command_taps.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kTaps = 2000;

// Everything but the ways out of the scene and of the month, with the way forward more likely than the rest.
std::vector<Node*> Choices(GameDriver& game) {
  // A node is entered once for each share of its weight, so a uniform pick lands on a given "ok"
  // or "yes" eight times as often as on a given other button.
  std::vector<Node*> choices;
  for (Node* node : game.Tappable()) {
    const std::string path = PathOf(*node);
    if (node->name == "system" || node->name == "end_month" ||
        (node->name == "ok" && path.find("prebattle") != std::string::npos))
      continue;
    choices.insert(choices.end(), node->name == "ok" || node->name == "yes" ? 8 : 1, node);
  }
  return choices;
}

TEST(RandomPlay, NoSequenceOfTapsBreaksTheStoryOrLeavesThePlayerStuck) {
  GameDriver game;
  DataStory& story = game.StartBareStory(2);
  LogCapture log;
  EnterTurn(game, 6, 5);
  DataGroup& faction = *story.curGroup;
  faction.m_marketmask = ~0;
  // The fixed seed makes the choice of taps repeatable, which a failure needs to be traced.
  Random random(7);
  for (int tap = 0; tap < kTaps; ++tap) {
    // The checks wait until no command is running, since a command in progress may leave the data
    // half changed.
    if (game.CanTap("command_bar/domestic") && !l1_logic::Instance()->m_l1_cmd->InCmd()) {
      ASSERT_EQ(DbgDataCheck(story), Findings{});
      ASSERT_GE(std::min(faction.gold, faction.food), 0);
      // A city has a faction exactly when it has a governor.
      for (const DataCity* city : story.cities) ASSERT_EQ(city->m_group != nullptr, city->Taishou() != nullptr);
      story.SetCmdNum(5);
      faction.gold = std::max(faction.gold, 2500);
    }
    std::vector<Node*> choices;
    // The screen may be busy for some frames, so this waits for something to tap. It also keeps
    // the list non-empty, which Pick needs.
    game.Until([&] { return !(choices = Choices(game)).empty(); });
    if (const auto point = game.TapPoint(*random.Pick(choices))) game.TapAt(*point);
  }
  EXPECT_EQ(log.errors, std::vector<std::string>{});
  EXPECT_FALSE(log.Contains("could not find the language id"));
  // Guards against a run that passes because the taps never got as far as a command.
  EXPECT_GT(std::ranges::count(faction.GetDataHeros(), true, &DataHero::acted), 0) << "no command was carried out";
}

}  // namespace
}  // namespace quorvel
