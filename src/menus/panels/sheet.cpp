/*
 * Dims the screen, blocks input to what lies behind, and centres a panel of limited size in it.
 */
#include "menus/panels/sheet.h"

namespace quorvel {
namespace {

constexpr Vec2 kLargest{360, 400};
constexpr float kDimming = 0.6f;

}  // namespace

Sheet::Sheet(std::string caption, Action back)
    : Image(theme::kInk.Faded(kDimming)),
      panel(Add<Panel>("panel")),
      bar(panel.Add<TitleBar>("title_bar", std::move(caption), back ? WithSound(back) : nullptr)) {
  Fill();
  blocks_input = true;
  Dismiss();
}

void Sheet::Arrange(Vec2 own_size) {
  const Vec2 room = own_size - Insets(theme::kPadding).Total();
  // Each side is limited separately: room of 500 by 300 gives a panel of 360 by 300.
  panel.Place(kCentre, {}, {std::min(room.x, kLargest.x), std::min(room.y, kLargest.y)});
}

}  // namespace quorvel
