/*
 * Builds themed controls under a parent node and assembles them into panels, pages, dialogs and
 * bars. The free functions add a child, pick its skin and give it a usual size, mostly through
 * `WithHeight` or `Square`, then return a reference so that the caller can adjust it further. The
 * classes call the same functions while they construct themselves and keep references to the
 * children. Those references depend on the order of the members, since a later child may be added
 * to an earlier one.
 */
#include "ui/toolkit/parts.h"

namespace quorvel {
namespace {

constexpr float kStatIcon = 12;

// False for a node without a parent and for one whose parent is no `Box`, because the cast then
// gives null. The answer holds only for the moment of the call, so a part must already be attached
// when it is asked.
bool InColumn(const Node& node) {
  const auto* box = dynamic_cast<const Box*>(node.Parent());
  return box && box->vertical;
}

template <typename Part>
Part& WithHeight(Part& part, float height) {
  // A height of zero or less leaves `size.y` as it was, but still reaches `Extent` below when the
  // part stands in a column.
  if (height > 0) part.size.y = height;
  // In a row, `Extent` would set the width instead, so there it is left alone and the part goes on
  // sharing the row.
  if (InColumn(part)) part.Extent(height);
  return part;
}

template <typename Part>
Part& Square(Part& part, float side) {
  // Sets both the size and the extent whatever the parent is, so it overrides a height that
  // `WithHeight` gave before.
  part.size = {side, side};
  part.Extent(side, side);
  return part;
}

}  // namespace

void PlayEffect(EFFECT effect) { SoundManager::Instance().PlayEF(effect); }

Action WithSound(Action action, EFFECT effect) {
  // The sound is requested before the action runs, whatever the action then does. The action must
  // not be empty, as calling an empty `std::function` throws.
  return [action = std::move(action), effect] {
    PlayEffect(effect);
    action();
  };
}

void Raise(Node& node) {
  // A node without a parent has no siblings to be raised above, so it is only activated.
  if (node.Parent()) node.BringToFront();
  node.SetActive(true);
}

Text& AddText(Node& parent, std::string name, std::string text, const TextStyle& style, Vec2 align) {
  return WithHeight(parent.Add<Text>(std::move(name), std::move(text), style, align), kFit);
}

Button& AddButton(Node& parent, std::string name, std::string caption, Action click) {
  auto& button = parent.Add<ui_btn>(std::move(name), theme::PlainButton(), std::move(caption), std::move(click));
  return WithHeight(button, theme::kButtonHeight);
}

Button& AddMainButton(Node& parent, std::string name, std::string caption, Action click) {
  Button& button = AddButton(parent, std::move(name), std::move(caption), std::move(click));
  button.SetSkin(theme::MainButton());
  return button;
}

Button& AddIconButton(Node& parent, std::string name, const std::string& icon, Action click) {
  Button& button = AddButton(parent, std::move(name), "", std::move(click));
  AddIcon(button, icon);
  // Comes after `AddButton`, whose size suits a captioned button; in a row the button would
  // otherwise share the width.
  return Square(button, theme::kButtonHeight);
}

Image& AddIcon(Node& parent, const std::string& icon, float side) {
  return Square(parent.Add<Image>("icon", "icons/" + icon), side);
}

Image& AddFlag(Node& parent, float side) { return Square(parent.Add<Image>("flag", "campaign/flag_0"), side); }

Toggle& AddToggle(Node& parent, std::string name, std::string caption, bool on) {
  return WithHeight(parent.Add<Toggle>(std::move(name), theme::CheckBox(), std::move(caption), on), 22);
}

Slider& AddSlider(Node& parent, std::string name, float min, float max) {
  auto& slider = parent.Add<Slider>(std::move(name), theme::ValueSlider());
  slider.SetRange(min, max);
  return WithHeight(slider, 22);
}

Dropdown& AddDropdown(Node& parent, std::string name, std::vector<std::string> options) {
  return WithHeight(parent.Add<Dropdown>(std::move(name), theme::ChoiceBox(), std::move(options)),
                    theme::kButtonHeight);
}

InputField& AddInputField(Node& parent, std::string name, InputField::Kind kind, std::string hint) {
  auto& field = parent.Add<InputField>(std::move(name), theme::Field(), kind, std::move(hint));
  return WithHeight(field, kind == InputField::Kind::Lines ? 6 * theme::kLine : theme::kButtonHeight);
}

Row& AddRow(Node& parent, std::string name, float height) {
  return WithHeight(parent.Add<Row>(std::move(name), theme::kGap), height);
}

Text& AddStat(Node& parent, std::string name, std::string caption) {
  // The name is still needed for the value, so it is copied here and moved only in the last line.
  // For "gold" this makes a row "gold_row" that holds the texts "caption" and "gold".
  Row& row = AddRow(parent, name + "_row", theme::kLine);
  row.spacing = 2;
  // The caption keeps to its own width and leaves the rest of the row to the value.
  AddText(row, "caption", std::move(caption), theme::kCaption).Extent(kFit);
  return AddText(row, std::move(name), "", theme::kBody, kRight);
}

Text& AddIconStat(Node& parent, std::string name, const std::string& icon) {
  Row& row = AddRow(parent, name + "_row", theme::kLine);
  row.spacing = 2;
  AddIcon(row, icon, kStatIcon);
  return AddText(row, std::move(name));
}

Image& AddDivider(Node& parent) { return WithHeight(parent.Add<Image>("divider", "theme/divider"), 4); }

ScrollView& AddList(Node& parent, std::string name, float spacing) {
  auto& list = parent.Add<ScrollView>(std::move(name), spacing, theme::kGap);
  list.sprite = Sprite::Load("theme/inset");
  list.bar.color = theme::kBronze;
  return list;
}

Panel::Panel(std::string_view picture, Insets margin) : Column(theme::kGap, margin) {
  sprite = Sprite::Load(picture);
  blocks_input = true;
}

// `back` is copied into the button rather than moved, because the body tests it again to decide
// whether the button shows.
TitleBar::TitleBar(std::string caption, Action back)
    : Image("theme/title_bar"),
      title(AddText(*this, "title", std::move(caption), theme::kTitle, kCentre)),
      back_button(AddIconButton(*this, "back", "back", back)),
      extras(AddRow(*this, "extras")),
      left_gem_(Add<Image>("left_gem", "theme/title_gem")),
      right_gem_(Add<Image>("right_gem", "theme/title_gem")) {
  constexpr float kGem = 6, kGemInset = 4;
  Extent(theme::kTitleHeight);
  title.Fill({theme::kButtonHeight + theme::kGap, 0});
  // The button exists even without an action and is merely hidden, so `back_button` is a valid
  // reference either way.
  back_button.DockLeft(theme::kButtonHeight).SetActive(back != nullptr);
  extras.DockRight(0).fit_width = true;
  left_gem_.Place(kLeft, {kGemInset, 0}, {kGem, kGem});
  right_gem_.Place(kRight, {-kGemInset, 0}, {kGem, kGem});
  // Sets the gems at once, so that they are right before the first regular update.
  TitleBar::Update();
}

void TitleBar::Update() {
  bool extras_shown = false;
  // Extras are added and toggled by others at any time, so their state is read afresh on each
  // update. One active child is enough to hide both gems; inactive children count as free room.
  for (Node* child : extras.Children()) extras_shown = extras_shown || child->ActiveSelf();
  const bool free = !back_button.ActiveSelf() && !extras_shown;
  left_gem_.SetActive(free);
  right_gem_.SetActive(free);
}

Page::Page(std::string caption, Action back)
    : Image("theme/backdrop"),
      bar(Add<TitleBar>("title_bar", std::move(caption), std::move(back))),
      body(Add<Column>("body", theme::kGap)) {
  constexpr float kEdge = 6;
  Fill();
  fit = Fit::Cover;
  blocks_input = true;
  bar.DockTop(theme::kTitleHeight, kEdge);
  // The top inset is the edge of 6 above the bar, the bar itself and another 6 below it.
  body.Fill({kEdge, 2 * kEdge + theme::kTitleHeight, kEdge, kEdge});
}

Dialog::Dialog(std::string caption, float width)
    : Image(theme::kVeil),
      panel(Add<Panel>("panel", "theme/panel", 10)),
      heading(AddText(panel, "heading", std::move(caption), theme::kTitle, kCentre)) {
  Fill();
  blocks_input = true;
  // The zero height is only a start, as `fit_height` takes it from the content.
  panel.Place(kCentre, {}, {width, 0}).fit_height = true;
  panel.spacing = 6;
  // Tests the heading's text because `caption` has been moved from by now.
  heading.SetActive(!heading.text.empty());
  Dismiss();
}

void Dialog::Present() { Raise(*this); }

Dialog::Choice Dialog::AddOkBack(Action ok, Action back) {
  Row& row = AddRow(panel, "choice");
  row.spacing = theme::kPadding;
  // A braced list is evaluated from left to right, so "back" is added first and stands on the
  // left. Turned into function arguments, the order would no longer be certain.
  return {AddButton(row, "back", LANG::str("UI_BACK"), std::move(back)),
          AddMainButton(row, "ok", LANG::str("UI_OK"), std::move(ok))};
}

Bar::Bar(Color tint) : Image("theme/bar_back"), fill(Add<Image>("fill", "theme/bar_fill", tint)) { fill.Fill(); }

ScrollText::ScrollText() : ScrollView(0, 6), text(AddText(content, "text", "", theme::kBody, kTopLeft)) {
  sprite = Sprite::Load("theme/inset");
  bar.color = theme::kBronze;
}

void ScrollText::SetText(std::string content_text) {
  text.text = std::move(content_text);
  ScrollTo(0);
}

}  // namespace quorvel
