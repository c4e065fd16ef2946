#include "ui/views/campaign/header.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/canvas/renderer.h"

namespace quorvel {
namespace {

bool Blank(const Bitmap& picture) {
  return std::ranges::all_of(picture.pixels(), [](Color pixel) { return pixel.a == 0; });
}

// The tip line lies over the map in both orientations, so with nothing to say it must leave the map uncovered.
TEST(CampaignTipLine, IsDrawnOnlyWhileItHasSomethingToSay) {
  Stage stage;
  for (const bool portrait : {true, false}) {
    stage.SetPortrait(portrait);
    auto& tips = stage.Canvas().Add<l1_ui_tips>("tips");
    EXPECT_TRUE(Blank(CaptureNode(tips, 256, 34))) << portrait;
    tips.SetText("Your orders, my lord?");
    EXPECT_FALSE(Blank(CaptureNode(tips, 256, 34))) << portrait;
    tips.Destroy();
  }
}

}  // namespace
}  // namespace quorvel
