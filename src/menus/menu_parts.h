#pragma once

#include "ui/toolkit/message_boxes.h"
#include "ui/toolkit/record_pictures.h"

// What the menu screens are built from, besides the toolkit's parts.
namespace quorvel {

// The landscape with the game's name, behind the boot screen and the start menu.
void AddTitlePicture(Node& screen);

// A button's action that leads to another scene.
Action LeadTo(std::string scene);

// A menu screen: a page over the dimmed title landscape, with the dialogs that most menus need.
class MenuPage : public Page {
 public:
  MenuPage(std::string caption, Action back);

 protected:
  // A message that waits for a tap.
  void Tell(std::string_view text_key);

  ui_msgbox& m_msgbox;
  ui_confirm& m_confirm;
};

// Lines its children up downward in portrait and side by side in landscape.
Box& AddTurningBox(Node& parent, std::string name, float gap = theme::kGap);

// A picture that covers its rectangle and is cut off at its edges.
Image& AddCoverPicture(Node& parent, std::string name, Sprite picture = {});

// A large choice: a picture with an emblem, a title and a line on what it means.
struct CardContent {
  std::string picture, icon;
  std::string title_key, blurb_key;
};
Button& AddCard(Node& parent, std::string name, const CardContent& content, Action click);

// A row with a caption, for the caller to add the control to.
Row& AddFormRow(Node& parent, const std::string& name, std::string_view caption_key);

// A small portrait with a name under it.
void AddNamedPortrait(Node& row, const DataHero& hero);

// The arrows "left" and "right" around the text "page".
class Pager : public Row {
 public:
  // `turn` hears -1 or 1.
  explicit Pager(std::function<void(int step)> turn);

  // Enables the arrows that lead to another page.
  void SetPosition(int page, int pages);

  Button& m_btn_left;
  Text& m_txt_page;
  Button& m_btn_right;
};

}  // namespace quorvel
