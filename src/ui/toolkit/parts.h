#pragma once

#include <functional>
#include <string>

#include "core/services/sound_manager.h"
#include "core/text/translate.h"
#include "engine/canvas/layouts.h"
#include "engine/canvas/scroll_view.h"
#include "engine/scene/stage.h"
#include "ui/toolkit/theme.h"

// The themed parts that screens are built from. Put into a `Column`, each takes its usual height; put into a `Row`,
// it shares the width. `Extent`, `Flex` and `Place` change that.
namespace quorvel {

using Action = std::function<void()>;

void PlayEffect(EFFECT effect);
// The action, after an interface sound.
Action WithSound(Action action, EFFECT effect = EFFECT::BTN);

// A button that sinks while it is pressed.
class ui_btn : public Button {
 public:
  using Button::Button;

 private:
  void Update() override { nudge = Held() ? Vec2{1, -1} : Vec2{}; }
};

// In a column, a text is as tall as it needs.
Text& AddText(Node& parent, std::string name, std::string text = {}, const TextStyle& style = theme::kBody,
              Vec2 align = kLeft);
// Buttons play no sound of their own.
Button& AddButton(Node& parent, std::string name, std::string caption, Action click);
Button& AddMainButton(Node& parent, std::string name, std::string caption, Action click);
// A square button; `icon` is a name under "icons/".
Button& AddIconButton(Node& parent, std::string name, const std::string& icon, Action click);
Image& AddIcon(Node& parent, const std::string& icon, float side = 14);
// A pale banner, to be tinted with a faction's colour.
Image& AddFlag(Node& parent, float side = 14);
Toggle& AddToggle(Node& parent, std::string name, std::string caption, bool on = false);
Slider& AddSlider(Node& parent, std::string name, float min = 0, float max = 1);
Dropdown& AddDropdown(Node& parent, std::string name, std::vector<std::string> options);
InputField& AddInputField(Node& parent, std::string name, InputField::Kind kind = InputField::Kind::Line,
                          std::string hint = {});
// In a column, a row of that height.
Row& AddRow(Node& parent, std::string name, float height = theme::kButtonHeight);
// A caption on the left and, returned, its value on the right.
Text& AddStat(Node& parent, std::string name, std::string caption);
// The same with an icon for its caption.
Text& AddIconStat(Node& parent, std::string name, const std::string& icon);
Image& AddDivider(Node& parent);
// A sunken, scrolling list.
ScrollView& AddList(Node& parent, std::string name, float spacing = 2);

// A lacquer column that stops taps.
class Panel : public Column {
 public:
  explicit Panel(std::string_view picture = "theme/panel", Insets margin = theme::kPadding);
};

// The top of a panel or page: Back in the left corner, the title, and room on the right for further buttons.
class TitleBar : public Image {
 public:
  // Without `back` there is no Back button.
  explicit TitleBar(std::string caption, Action back = {});

  Text& title;
  Button& back_button;
  Row& extras;

  void Update() override;

 private:
  // A gem in each corner, shown only while both corners are free, so that a lone one never hangs beside Back.
  Image& left_gem_;
  Image& right_gem_;
};

// A whole screen: the backdrop, a title bar, and a column for the rest.
class Page : public Image {
 public:
  Page(std::string caption, Action back);

  TitleBar& bar;
  Column& body;
};

// A veil over the whole parent that stops taps, with a centred panel as tall as its content. It starts hidden.
class Dialog : public Image {
 public:
  // Without a caption there is no heading.
  explicit Dialog(std::string caption = {}, float width = theme::kDialogWidth);

  // Shows it above its siblings.
  void Present();
  void Dismiss() { SetActive(false); }

  // A last row with "back" on the left and the main button "ok" on the right.
  struct Choice {
    Button& back;
    Button& ok;
  };
  Choice AddOkBack(Action ok, Action back);

  Panel& panel;
  Text& heading;
};

// A filling bar, for progress and for figures out of a maximum.
class Bar : public Image {
 public:
  explicit Bar(Color tint = theme::kJade);
  void SetFraction(float fraction) { fill.fill_amount = fraction; }

  Image& fill;
};

// A long text in a sunken, scrolling box.
class ScrollText : public ScrollView {
 public:
  ScrollText();
  // Also scrolls to the top.
  void SetText(std::string content_text);

  Text& text;
};

// Shows a node above its siblings.
void Raise(Node& node);

// A panel that is simply shown or hidden.
class ui_base : public Node {
 public:
  virtual void Open(bool /*anim*/) { SetActive(true); }
  virtual void Close(bool /*anim*/) { SetActive(false); }
};

struct ui_tool {
  static void setUIGray(Node& rt, bool gray) { rt.grey = gray; }
  static void setButtonState(Button& btn, bool active) {
    btn.interactable = active;
    setUIGray(btn, !active);
  }
};

}  // namespace quorvel
