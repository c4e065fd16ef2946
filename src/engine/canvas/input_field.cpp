/*
 * Edits text held as code points, so the caret counts characters rather than bytes. Committed
 * typing, editing keys and SetValue all end in Edit, which stores the value, limits the caret,
 * refreshes the display through Show and reports a change. Uncommitted input is kept apart from
 * the value, and Show only splices it in at the caret.
 */
#include "engine/canvas/input_field.h"

#include "engine/base/utf8.h"
#include "engine/scene/stage.h"

namespace quorvel {

InputField::InputField(const InputFieldSkin& look, Kind kind, std::string hint)
    : Image(look.box),
      kind_(kind),
      window_(Add("window").Fill({5, 3})),
      shown_(window_.Add<Text>("text", "", look.text, kind == Kind::Lines ? kTopLeft : kLeft)),
      caret_mark_(shown_.Add<Image>("caret", look.text.color)),
      placeholder(window_.Add<Text>("placeholder", std::move(hint), look.placeholder, shown_.align)) {
  size = {100, 22};
  window_.clip = true;
  placeholder.Fill();
  shown_.rich = false;
  shown_.style.least_size = shown_.style.size;
  // Only a field of several lines wraps and grows downward; the others grow sideways and slide
  // within the clipped window.
  shown_.wrap = shown_.fit_height = kind == Kind::Lines;
  shown_.fit_width = !shown_.wrap;
  on_click = [this] {
    Input& input = Stage::Current().input();
    // The shown text may include a composition and so be longer than the value, hence the limit.
    caret_ = std::min(shown_.IndexAt(shown_.ToLocal(input.CurrentPointer().position)), value_.size());
    input.SetFocus(this);
  };
  Show();
}

std::string InputField::Value() const { return EncodeUtf8(value_); }

void InputField::SetValue(std::string_view value) { Edit(DecodeUtf8(value), CountCodePoints(value)); }

bool InputField::Accepts(char32_t character) const {
  if (kind_ != Kind::Integer) return character >= ' ' || (character == '\n' && kind_ == Kind::Lines);
  // Nothing may go in front of an existing minus sign, neither a digit nor a second minus.
  if (caret_ == 0 && value_.starts_with('-')) return false;
  return (character >= '0' && character <= '9') || (character == '-' && caret_ == 0);
}

void InputField::OnText(std::string_view typed, bool composing) {
  composition_ = composing ? DecodeUtf8(typed) : U"";
  if (composing) return;
  const std::u32string before = value_;
  for (const char32_t character : DecodeUtf8(typed)) {
    // Each character is tested against the value as it grows: "--5" typed into an empty Integer
    // field gives "-5", since the second minus meets a caret of 1.
    if (value_.size() < character_limit && Accepts(character)) value_.insert(caret_++, 1, character);
  }
  // The old value is put back so that Edit can see the difference and report it once for the whole
  // input.
  Edit(std::exchange(value_, before), caret_);
}

void InputField::OnKey(Key key) {
  if (!composition_.empty()) return;  // the keys belong to the input method
  // Stops at 0, as the unsigned index would wrap; Backspace there erases nothing.
  const std::size_t before = caret_ > 0 ? caret_ - 1 : 0;
  switch (key) {
    case Key::Enter:
      if (kind_ == Kind::Lines) return OnText("\n", false);
      [[fallthrough]];
    case Key::Back:
      return Stage::Current().input().SetFocus(nullptr);
    case Key::Backspace:
      return Edit(std::u32string(value_).erase(before, caret_ - before), before);
    case Key::Delete:
      return Edit(std::u32string(value_).erase(caret_, 1), caret_);
    case Key::Left:
      return Edit(value_, before);
    case Key::Right:
      return Edit(value_, caret_ + 1);
    case Key::Home:
      return Edit(value_, 0);
    case Key::End:
      return Edit(value_, value_.size());
  }
}

void InputField::OnFocusChanged(bool focused) {
  focused_ = focused;
  composition_.clear();
  Show();
  if (!focused && on_end_edit) on_end_edit(Value());
}

void InputField::Edit(std::u32string value, std::size_t caret) {
  const bool changed = value != value_;
  value_ = std::move(value);
  // Show inserts at the caret, which would throw beyond the end. Key::Right also relies on this
  // limit.
  caret_ = std::min(caret, value_.size());
  Show();
  if (changed && on_changed) on_changed(Value());
}

void InputField::Update() {
  if (focused_) Show();
}

void InputField::Show() {
  std::u32string visible = std::u32string(value_).insert(caret_, composition_);
  // One star per code point keeps caret positions true.
  if (kind_ == Kind::Password) visible.assign(visible.size(), U'*');
  shown_.text = EncodeUtf8(visible);
  placeholder.SetActive(visible.empty());
  caret_mark_.SetActive(focused_ && std::fmod(Scheduler::Current().Now(), 1) < 0.6);
  kind_ == Kind::Lines ? shown_.DockTop(0) : shown_.DockLeft(0);
  if (!focused_) return;

  // The text slides to keep the caret in the window.
  const Rect caret = shown_.CaretAt(caret_ + composition_.size());
  caret_mark_.Place(kBottomLeft, {caret.x, caret.y}, {1, caret.height});
  const Vec2 room = window_.Size();
  if (kind_ == Kind::Lines) {
    // A text 100 high with the caret's bottom at 10 in a window of 60 moves up by 30.
    shown_.position.y = std::max(shown_.Size().y - caret.y - room.y, 0.f);
  } else {
    // The 1 leaves room for the caret's own width.
    shown_.position.x = std::min(room.x - caret.x - 1, 0.f);
  }
}

}  // namespace quorvel
