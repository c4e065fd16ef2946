/*
 * Gives buttons, toggles, sliders and dropdowns their behaviour. Callbacks set in the constructors
 * turn pointer events into a held state or a new value, and drawing reads that state afresh. The
 * value setters store first and report only a real change, so a handler that sets the same value
 * again causes no loop. A dropdown builds its list anew at each opening, in a popup that fills the
 * canvas.
 */
#include "engine/canvas/controls.h"

#include "engine/canvas/layouts.h"
#include "engine/canvas/painter.h"
#include "engine/canvas/scroll_view.h"
#include "engine/scene/stage.h"

namespace quorvel {
namespace {

constexpr Vec2 kUsualButtonSize{64, 24};
constexpr Color kHeldTint{200, 200, 200};
constexpr float kInertOpacity = 0.55f;

}  // namespace

Button::Button(ButtonSkin look, std::string caption, std::function<void()> click)
    : label(Add<Text>("label", std::move(caption))) {
  size = kUsualButtonSize;
  SetSkin(std::move(look));
  on_click = std::move(click);
  on_press = [this](const Pointer&) { held_ = true; };
  on_release = [this](const Pointer&) { held_ = false; };
}

void Button::SetSkin(ButtonSkin look) {
  skin_ = std::move(look);
  sprite = skin_.normal;
  label.style = skin_.text;
  label.Fill(skin_.padding);
}

void Button::Draw(Painter& painter, Vec2 own_size) {
  label.alpha = interactable ? 1 : kInertOpacity;
  const Rect area = Rect::At({}, own_size);
  // Without a disabled sprite an inert button goes on to the looks below, and only its faded
  // caption tells it apart.
  if (!interactable && skin_.disabled) return painter.DrawSprite(skin_.disabled, area, color);
  if (!held_) return Image::Draw(painter, own_size);
  if (skin_.pressed) return painter.DrawSprite(skin_.pressed, area, color);
  // With no pressed sprite, the colour is darkened for this one draw and then put back; a white
  // button is drawn at level 200.
  const Color usual = std::exchange(color, Tinted(color, kHeldTint));
  Image::Draw(painter, own_size);
  color = usual;
}

// Members are set in the order of their declaration: `label` reads `look.text` before `skin_`
// takes `look` over, and `mark_` needs `skin_` filled.
Toggle::Toggle(ToggleSkin look, std::string caption, bool on)
    : label(Add<Text>("label", std::move(caption), look.text, kLeft)),
      skin_(std::move(look)),
      mark_(Add<Image>("mark", on ? skin_.on : skin_.off)),
      on_(on) {
  size = kUsualButtonSize;
  mark_.Place(kLeft, {}, skin_.off.Size());
  label.Fill({mark_.size.x + 4, 0, 0, 0});
  on_click = [this] { SetOn(!on_); };
}

void Toggle::SetOn(bool on) {
  // Stored before the report, so `on_changed` already sees the new state.
  if (std::exchange(on_, on) == on) return;
  mark_.sprite = on ? skin_.on : skin_.off;
  if (on_changed) on_changed(on);
}

Slider::Slider(SliderSkin look, bool is_vertical) : skin_(std::move(look)), vertical_(is_vertical) {
  size = vertical_ ? Vec2{16, 100} : Vec2{100, 16};
  on_press = on_drag = [this](const Pointer& pointer) { Follow(pointer); };
}

void Slider::SetValue(float value) {
  // The clamp comes after the rounding, so the ends win over whole numbers: in a range of 0 to
  // 2.5, 2.6 rounds to 3 and becomes 2.5.
  const float clamped = std::clamp(whole_numbers ? std::round(value) : value, min_, max_);
  if (std::exchange(value_, clamped) != clamped && on_changed) on_changed(clamped);
}

void Slider::SetRange(float min, float max) {
  min_ = min;
  // A maximum below the minimum collapses the range to the minimum, as `std::clamp` needs ordered
  // bounds. The value is then fitted to the new range.
  max_ = std::max(min, max);
  SetValue(value_);
}

float Slider::KnobLength(Vec2 own_size) const {
  // The knob is a square with the sprite's longer side, but no thicker than the slider: a 12 by 20
  // sprite on a slider 16 thick gives 16.
  return std::min(vertical_ ? own_size.x : own_size.y, std::max(skin_.knob.Size().x, skin_.knob.Size().y));
}

void Slider::Follow(const Pointer& pointer) {
  const Vec2 own_size = Size(), local = ToLocal(pointer.position);
  const float knob = KnobLength(own_size);
  // Half a knob is taken off so that the knob's centre goes to the pointer. On a length of 100
  // with a knob of 16, a pointer at 50 gives 42 of 84 travel, the middle of the range. Travel is
  // at least 1, so a slider no longer than its knob does not divide by zero.
  const float along = (vertical_ ? own_size.y - local.y : local.x) - knob / 2;
  const float travel = std::max((vertical_ ? own_size.y : own_size.x) - knob, 1.f);
  SetValue(std::lerp(min_, max_, std::clamp(along / travel, 0.f, 1.f)));
}

void Slider::Draw(Painter& painter, Vec2 own_size) {
  const float length = vertical_ ? own_size.y : own_size.x, knob = KnobLength(own_size);
  // The reverse of `Follow`: a quarter of the range puts the knob at 21 of 84. An empty range
  // leaves it at the start.
  const float knob_at = max_ > min_ ? (length - knob) * (value_ - min_) / (max_ - min_) : 0;
  const auto stretch = [&](float from, float extent_along, float thickness) {
    // Since y grows upward, distances along a vertical slider are taken from its top.
    return vertical_ ? Rect{(own_size.x - thickness) / 2, length - from - extent_along, thickness, extent_along}
                     : Rect{from, (own_size.y - thickness) / 2, extent_along, thickness};
  };
  const float opacity = interactable ? 1 : kInertOpacity / 2;
  painter.DrawSprite(skin_.track, stretch(0, length, skin_.thickness), kWhite.Faded(opacity));
  // The fill ends beneath the knob's centre.
  painter.DrawSprite(skin_.fill, stretch(0, knob_at + knob / 2, skin_.thickness), skin_.fill_color.Faded(opacity));
  painter.DrawSprite(skin_.knob, stretch(knob_at, knob, knob), kWhite.Faded(opacity));
}

// The base class reads `look.box` before `skin_` takes `look` over.
Dropdown::Dropdown(DropdownSkin look, std::vector<std::string> choices)
    : Button(look.box, "", [this] { OpenList(); }), skin_(std::move(look)) {
  Add<Image>("arrow", skin_.arrow).Place(kRight, {-4, 0}, {10, 10});
  label.Fill({4, 1, 15, 1});
  SetOptions(std::move(choices));
}

void Dropdown::SetOptions(std::vector<std::string> choices) {
  options_ = std::move(choices);
  ShowValue(value_);
}

void Dropdown::ShowValue(int value) {
  // The inner maximum keeps the upper bound at 0 when there are no options. If five options shrink
  // to three, value 4 becomes 2.
  value_ = std::clamp(value, 0, std::max(static_cast<int>(options_.size()) - 1, 0));
  label.text = options_.empty() ? "" : options_[value_];
}

void Dropdown::SetValue(int value) {
  const int before = value_;
  ShowValue(value);
  // Compared after the clamp, so asking for option 9 while the last is chosen reports nothing.
  if (value_ != before && on_changed) on_changed(value_);
}

void Dropdown::OpenList() {
  constexpr float kEdge = 3, kMostItemsShown = 8.5f;
  Node& canvas = Stage::Current().Canvas();
  Node& popup = canvas.Add("dropdown_list").Fill();
  // The popup covers the canvas, so a click on it beside the list closes the list.
  popup.on_click = [this] { CloseList(); };
  popup_ = &popup;

  const Rect box = CanvasRect();
  // The half item hints that the list scrolls. With items 22 high, three options make 72 and
  // twenty make 193.
  const float height = std::min(static_cast<float>(options_.size()), kMostItemsShown) * skin_.item_height + 2 * kEdge;
  // Opens below the box if it fits there, else above, but lowered to stay within the canvas even
  // if it covers the box: with a canvas of 300, a box from 100 to 124 and a list of 193, the
  // bottom is 107.
  const float bottom = box.y >= height ? box.y - height : std::min(box.Top(), canvas.Size().y - height);
  Node& frame = popup.Add<Image>("frame", skin_.list).Place(kBottomLeft, {box.x, bottom}, {box.width, height});
  auto& list = frame.Add<ScrollView>("list");
  list.Fill(kEdge);
  for (int i = 0; i < std::ssize(options_); ++i) {
    const auto choose = [this, i] {
      CloseList();
      SetValue(i);
    };
    const ButtonSkin& look = i == value_ ? skin_.chosen_item : skin_.item;
    list.content.Add<Button>("option_" + std::to_string(i), look, options_[i], choose).Extent(skin_.item_height);
  }
  // Buttons are added in option order, so `value_` is also the index of the chosen one's child.
  if (!options_.empty()) list.Reveal(*list.content.Children()[value_]);
}

void Dropdown::CloseList() {
  // Does nothing when no list is open, as when a closed dropdown is disabled.
  if (popup_) popup_->Destroy();
}

}  // namespace quorvel
