/*
 * Draws a button with two icons side by side and passes its click on to whatever action the owner
 * has set.
 */
#include "menus/panels/ad_button.h"

namespace quorvel {

ui_adshelper::ui_adshelper() : ui_btn(theme::MainButton()) {
  constexpr float kIcon = 14, kIconOffset = 8;
  Place(kRight, {-theme::kGap, 0}, {40, theme::kButtonHeight});
  AddIcon(*this, "play").Place(kCentre, {-kIconOffset, 0}, {kIcon, kIcon});
  AddIcon(*this, "gold").Place(kCentre, {kIconOffset, 0}, {kIcon, kIcon});
  on_click = WithSound([this] {
    // Looked up at the click, so the owner may set it late or not at all.
    if (OnClick) OnClick();
  });
  Close();
}

}  // namespace quorvel
