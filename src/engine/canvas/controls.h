#pragma once

#include "engine/canvas/image.h"
#include "engine/canvas/text.h"

namespace quorvel {

struct ButtonSkin {
  Sprite normal, pressed, disabled;  // the last two are optional
  TextStyle text;
  Insets padding{4, 1};
};

// Set `on_click`; `interactable` switches it off.
class Button : public Image {
 public:
  explicit Button(
      ButtonSkin look = {}, std::string caption = {}, std::function<void()> click = [] {});

  void SetSkin(ButtonSkin look);
  float PreferredWidth() override { return label.PreferredWidth() + skin_.padding.Total().x; }
  void Draw(Painter& painter, Vec2 own_size) override;
  bool Held() const { return held_; }

  Text& label;

 private:
  ButtonSkin skin_;
  bool held_ = false;
};

struct ToggleSkin {
  Sprite off, on;
  TextStyle text;
};

// A check mark with a caption to its right.
class Toggle : public Node {
 public:
  Toggle(ToggleSkin look, std::string caption, bool on = false);

  bool IsOn() const { return on_; }
  // Reports a change, whoever makes it.
  void SetOn(bool on);
  float PreferredWidth() override { return label.OffsetMin().x + label.PreferredWidth(); }

  Text& label;
  std::function<void(bool)> on_changed;

 private:
  ToggleSkin skin_;
  Image& mark_;
  bool on_;
};

struct SliderSkin {
  Sprite track, fill, knob;  // the fill is optional
  Color fill_color;
  float thickness = 6;
};

class Slider : public Node {
 public:
  // A vertical slider grows downward, like a scroll bar.
  explicit Slider(SliderSkin look, bool is_vertical = false);

  float Value() const { return value_; }
  float Min() const { return min_; }
  float Max() const { return max_; }
  // Both clamp the value and report a change, whoever makes it.
  void SetValue(float value);
  void SetRange(float min, float max);
  void Draw(Painter& painter, Vec2 own_size) override;

  bool whole_numbers = false;
  std::function<void(float)> on_changed;

 private:
  void Follow(const Pointer& pointer);
  float KnobLength(Vec2 own_size) const;

  SliderSkin skin_;
  bool vertical_;
  float min_ = 0, max_ = 1, value_ = 0;
};

struct DropdownSkin {
  ButtonSkin box, item, chosen_item;
  Sprite list, arrow;
  float item_height = 22;
};

// A button that opens a list of options, whose buttons are named "option_0", "option_1" and so on.
class Dropdown : public Button {
 public:
  Dropdown(DropdownSkin look, std::vector<std::string> choices);

  // Keeps the value where it is still an option, without reporting.
  void SetOptions(std::vector<std::string> choices);
  const std::vector<std::string>& Options() const { return options_; }
  int Value() const { return value_; }
  // Clamps the value and reports a change, whoever makes it.
  void SetValue(int value);

  std::function<void(int)> on_changed;

 private:
  void OnDisable() override { CloseList(); }
  void OpenList();
  void CloseList();
  void ShowValue(int value);

  DropdownSkin skin_;
  std::vector<std::string> options_;
  int value_ = 0;
  WeakNode<> popup_;
};

}  // namespace quorvel
