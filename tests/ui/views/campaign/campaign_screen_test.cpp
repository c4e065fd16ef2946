#include "ui/views/campaign/campaign_screen.h"

#include <gtest/gtest.h>

#include "drivers/game/game_driver.h"

namespace quorvel {
namespace {

// The officer card lies over the header and is narrower than it in landscape, so the header must not be drawn
// beside it as a second frame; it comes back when the card closes.
TEST(CampaignScreen, TheHeaderStepsAsideWhileTheOfficerCardIsOpen) {
  GameDriver game;
  DataStory& story = game.StartBareStory(1);
  auto& screen = game.stage().Canvas().Add<CampaignScreen>("screen");
  for (const bool portrait : {false, true}) {
    game.stage().SetPortrait(portrait);
    game.Frames();
    EXPECT_TRUE(game.Shown("screen/hud/header")) << portrait;
    screen.m_l1_heroinfo.Show(*story.GetGroupByFilter()[0]->GetDataHeros()[0]);
    game.Frames();
    EXPECT_TRUE(game.Shown("screen/pickers/officer_panel")) << portrait;
    EXPECT_FALSE(game.Shown("screen/hud/header")) << portrait;
    screen.m_l1_heroinfo.Close();
    game.Frames();
    EXPECT_TRUE(game.Shown("screen/hud/header")) << portrait;
  }
}

}  // namespace
}  // namespace quorvel
