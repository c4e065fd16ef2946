#include "ui/views/battle/popups.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The ring stays centred on its army, so that it cannot be read as another cell's; at an edge of the screen only the
// arrow towards it comes nearer, and every arrow can still be tapped.
TEST(FacingPicker, StaysOnItsArmyAndOnTheScreen) {
  Stage stage;
  auto& picker = stage.Canvas().Add<l2_ui_dir_select>("facing_picker");
  const Rect screen = stage.Canvas().CanvasRect();
  const float mid_y = screen.height / 2;
  const struct {
    Vec2 army;
    const char* nearer;
  } cases[] = {{{screen.width / 2, mid_y}, nullptr},
               {{12, mid_y}, "left"},
               {{screen.width - 12, mid_y}, "right"},
               {{screen.width / 2, 12}, "down"}};
  for (const auto& [army, nearer] : cases) {
    picker.Open(army);
    EXPECT_EQ(picker.CanvasRect().Centre(), army);
    for (const char* word : {"down", "up", "left", "right"}) {
      const Rect button = picker.Find(word)->CanvasRect();
      EXPECT_EQ(button.Intersection(screen), button) << word << " of " << army.x << "," << army.y;
      const float away = std::max(std::abs(button.Centre().x - army.x), std::abs(button.Centre().y - army.y));
      EXPECT_EQ(away < 24, nearer && std::string_view(word) == nearer) << word << " of " << army.x << "," << army.y;
    }
  }
}

}  // namespace
}  // namespace quorvel
