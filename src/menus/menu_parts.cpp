/*
 * Holds the pieces that the menu screens share: the landscape behind them, the page with its
 * dialogs, and builders for cards, form rows, portraits and page arrows. The builders add their
 * part to the parent they are given and return a reference where the caller may want to adjust it.
 * Whatever depends on the screen's shape is set in an OnOrientation handler, so that turning the
 * device needs no rebuilding.
 */
#include "menus/menu_parts.h"

#include "core/records/hero.h"
#include "core/services/misc.h"

namespace quorvel {
namespace {

constexpr float kPageLight = 0.42f;  // of the landscape behind a page

// Takes any image, because a page is one itself: MenuPage passes itself, the title screen a child.
void ShowLandscape(Image& image) {
  image.fit = Image::Fit::Cover;
  image.Fill().OnOrientation(
      [&image](bool portrait) { image.sprite = Sprite::Load(portrait ? "title/portrait" : "title/landscape"); });
}

}  // namespace

void AddTitlePicture(Node& screen) {
  ShowLandscape(screen.Add<Image>("backdrop"));
  Image& logo = screen.Add<Image>("logo", "title/logo");
  logo.OnOrientation([&logo](bool portrait) { logo.Place(kTop, {0, portrait ? -56.f : -40.f}, logo.sprite.Size()); });
}

Action LeadTo(std::string scene) {
  // The closure owns the scene's name, since the click comes long after the caller's string is
  // gone.
  return WithSound([scene = std::move(scene)] { Misc::LoadScene(scene); });
}

MenuPage::MenuPage(std::string caption, Action back)
    : Page(std::move(caption), std::move(back)),
      m_msgbox(Add<ui_msgbox>("msgbox")),
      m_confirm(Add<ui_confirm>("confirm")) {
  ShowLandscape(*this);
  // A light of 0.42 lies 42 % of the way from ink to paper, which darkens the landscape enough to
  // read on.
  color = Lerp(theme::kInk, theme::kPaper, kPageLight);
}

void MenuPage::Tell(std::string_view text_key) { m_msgbox.Show(LANG::str(text_key), 0); }

Box& AddTurningBox(Node& parent, std::string name, float gap) {
  Box& box = parent.Add<Row>(std::move(name), gap);
  box.OnOrientation([&box](bool portrait) { box.vertical = portrait; });
  return box;
}

Image& AddCoverPicture(Node& parent, std::string name, Sprite picture) {
  Image& image = parent.Add<Image>(std::move(name), std::move(picture));
  image.fit = Image::Fit::Cover;
  image.clip = true;
  return image;
}

Button& AddCard(Node& parent, std::string name, const CardContent& content, Action click) {
  constexpr float kEmblem = 34;
  // The button's own caption stays empty, as the column inside shows the texts.
  Button& card = AddButton(parent, std::move(name), "", std::move(click));
  card.Extent(0);
  Column& inside = card.Add<Column>("inside", 1, Insets{5});
  inside.Fill();
  Image& picture = AddCoverPicture(inside, "picture", Sprite::Load(content.picture));
  AddIcon(picture, content.icon, kEmblem);
  AddText(inside, "title", LANG::str(content.title_key), theme::kTitle, kCentre);
  Text& blurb = AddText(inside, "blurb", LANG::str(content.blurb_key), theme::kSmall, kCentre);
  card.OnOrientation([&card, &blurb](bool portrait) {
    constexpr float kHeightSideBySide = 190;
    card.cross_extent = portrait ? 0 : kHeightSideBySide;
    // One line is reserved for the blurb in portrait and two in landscape, where the cards stand
    // side by side.
    blurb.Extent(theme::kLine * (portrait ? 1 : 2));
  });
  return card;
}

Row& AddFormRow(Node& parent, const std::string& name, std::string_view caption_key) {
  constexpr float kCaptionWidth = 52;
  // The suffix leaves the plain name to the control: the row "difficulty_row" holds the slider
  // "difficulty".
  Row& row = AddRow(parent, name + "_row");
  AddText(row, "caption", LANG::str(caption_key), theme::kCaption).Extent(kCaptionWidth);
  return row;
}

void AddNamedPortrait(Node& row, const DataHero& hero) {
  constexpr Vec2 kFace = theme::kPortraitSize / 2;
  constexpr float kWidth = 44, kNameHeight = 12;
  Column& column = row.Add<Column>(Format("officer_{0}", hero.id), 1);
  column.Extent(kWidth);
  auto& head = column.Add<ui_headimg>("head");
  head.Extent(kFace.y, kFace.x);
  head.SetFaceId(hero.faceid);
  Text& name = AddText(column, "name", hero.Name(), theme::kSmall, kCentre);
  name.Extent(kNameHeight);
  // A long name is cut with an ellipsis, as the fixed height has no room for a second line.
  name.wrap = false;
  name.ellipsis = true;
}

// Both arrows keep their own copy of `turn` and only report the step. The owner changes the page,
// then sets the text and calls SetPosition.
Pager::Pager(std::function<void(int)> turn)
    : Row(theme::kGap),
      m_btn_left(AddIconButton(*this, "left", "arrow_left", WithSound([turn] { turn(-1); }))),
      m_txt_page(AddText(*this, "page", "", theme::kBody, kCentre)),
      m_btn_right(AddIconButton(*this, "right", "arrow_right", WithSound([turn] { turn(1); }))) {
  constexpr float kPageWidth = 44;
  m_txt_page.Extent(kPageWidth);
}

// Pages count from 1. On page 1 of 3 only the right arrow works, on page 3 only the left; with no
// pages at all, neither does.
void Pager::SetPosition(int page, int pages) {
  ui_tool::setButtonState(m_btn_left, page > 1 && pages != 0);
  ui_tool::setButtonState(m_btn_right, page < pages);
}

}  // namespace quorvel
