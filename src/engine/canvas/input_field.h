#pragma once

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"

namespace quorvel {

struct InputFieldSkin {
  Sprite box;
  TextStyle text, placeholder;
};

// A box to type into, focused by a tap.
class InputField : public Image {
 public:
  enum class Kind { Line, Lines, Password, Integer };

  explicit InputField(const InputFieldSkin& look, Kind kind = Kind::Line, std::string hint = {});

  std::string Value() const;
  // Reports a change, whoever makes it. Only typing is filtered by the field's kind and limit.
  void SetValue(std::string_view value);

  void OnText(std::string_view typed, bool composing) override;
  void OnKey(Key key) override;
  void OnFocusChanged(bool focused) override;

  std::size_t character_limit = 4000;
  std::function<void(const std::string&)> on_changed, on_end_edit;

 private:
  void Update() override;
  bool Accepts(char32_t character) const;
  void Edit(std::u32string value, std::size_t caret);
  void Show();

  Kind kind_;
  Node& window_;
  Text& shown_;
  Image& caret_mark_;
  std::u32string value_;
  std::u32string composition_;  // what the input method has not yet committed
  std::size_t caret_ = 0;
  bool focused_ = false;

 public:
  Text& placeholder;
};

}  // namespace quorvel
