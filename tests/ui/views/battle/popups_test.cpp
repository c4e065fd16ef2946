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

// Words over an army in the first or last column shift inwards rather than run off the battlefield; elsewhere they
// stay centred on their army.
TEST(RisingWords, StayOnTheBattlefield) {
  Stage stage;
  constexpr int kColumns = 6;
  Node& field = stage.Canvas().Add("field").Place(kBottomLeft, {}, Vec2{kColumns, 4} * kCellSize);
  field.pivot = kBottomLeft;
  auto& words = field.Add<l2_ui_flytext>("words");
  const Rect inside = field.CanvasRect();
  for (const int column : {0, 2, kColumns - 1}) {
    const GRIDXY cell{column, 1};
    Task<> rising = words.Show(cell, "+150 士氣", kWhite, kClear);
    const Rect shown = words.CanvasRect();
    EXPECT_GE(shown.x, inside.x) << column;
    EXPECT_LE(shown.x + shown.width, inside.x + inside.width) << column;
    EXPECT_GT(shown.width, kCellSize) << "the words must be wider than a cell to show the fault";
    if (column == 2) {
      EXPECT_FLOAT_EQ(shown.Centre().x, field.ToCanvas(CellCentre(cell)).x);
    }
  }
}

}  // namespace
}  // namespace quorvel
