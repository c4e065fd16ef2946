/*
 * Puts together the skins of buttons, sliders, fields and lists from named pictures and the styles
 * in the header. Each call returns a new skin by value, so one skin can start from another and
 * change its copy, as ValueSlider does with ScrollSlider.
 */
#include "ui/toolkit/theme.h"

namespace quorvel::theme {
namespace {

// The other states are found by suffix: "theme/button" also needs "theme/button_pressed" and
// "theme/button_disabled".
ButtonSkin ThreeStateButton(const std::string& picture, Typeface typeface) {
  return {Sprite::Load(picture),
          Sprite::Load(picture + "_pressed"),
          Sprite::Load(picture + "_disabled"),
          {.size = 11, .color = kPaper, .typeface = typeface, .shadow = kInk.Faded(0.6f), .halo = kPaper}};
}

}  // namespace

ButtonSkin PlainButton() { return ThreeStateButton("theme/button", Typeface::Regular); }

ButtonSkin MainButton() { return ThreeStateButton("theme/button_main", Typeface::Bold); }

ButtonSkin RowButton(bool selected) {
  return {.normal = Sprite::Load(selected ? "theme/row_selected" : "theme/row"), .text = kBody};
}

ButtonSkin TabButton(bool selected) {
  return {.normal = Sprite::Load(selected ? "theme/tab_gold" : "theme/tab_dark"),
          .text = Coloured(kBody, selected ? kBlack : kWhite)};
}

// Only the selected tab casts a shadow: its green letters get a black one, while the black letters
// of the others get a clear one.
ButtonSkin TableTab(bool selected) {
  constexpr Color kGreen{0, 255, 0};
  return {.normal = Sprite::Load(selected ? "theme/tab_on" : "theme/tab"),
          .text = {.size = 10.5f, .color = selected ? kGreen : kBlack, .shadow = selected ? kBlack : kClear},
          .padding = {2, 1}};
}

ToggleSkin CheckBox() { return {Sprite::Load("theme/check_off"), Sprite::Load("theme/check_on"), kBody}; }

SliderSkin ScrollSlider() {
  return {.track = Sprite::Load("theme/slider_track"), .knob = Sprite::Load("theme/slider_knob")};
}

SliderSkin ValueSlider() {
  SliderSkin skin = ScrollSlider();
  skin.fill = Sprite::Load("theme/bar_fill");
  skin.fill_color = kGold;
  return skin;
}

// The entries share the skins of list rows, so a change to RowButton also shows in every choice
// box.
DropdownSkin ChoiceBox() {
  return {PlainButton(), RowButton(false), RowButton(true), Sprite::Load("theme/panel"),
          Sprite::Load("icons/arrow_down")};
}

InputFieldSkin Field() { return {Sprite::Load("theme/field"), kBody, Coloured(kBody, kFadedPaper.Faded(0.7f))}; }

}  // namespace quorvel::theme
