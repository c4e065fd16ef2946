/*
 * Shows records of the game as pictures: a hero's face, a formation's diagram, a flag and an
 * item's card. The setters copy what they need from a record into child images and texts or into a
 * bitmap, so a later change to the record shows only after another call. Heroes are looked up
 * through `FindHeroInPlay`, which copes with there being no game.
 */
#include "ui/toolkit/record_pictures.h"

#include "core/services/media.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/painter.h"

namespace quorvel {
namespace {

constexpr float kItemPicture = 56;

Color ItemColour(ITEM_TYPE type) {
  using enum ITEM_TYPE;
  switch (type) {
    case HORSE:
      return Color::Rgb(0xB9B77E);
    case BOOK:
      return Color::Rgb(0x8FB5A0);
    case ARMOR:
    case HARM:
      return Color::Rgb(0x8FA9BC);
    case SWORD:
    case KNIFE_LONG:
    case KNIFE_SHORT:
    case LANCE:
    case BOW:
    case AX:
    case BIAN:
    case JI:
      return Color::Rgb(0xC98F7C);
    case OTHER:
      return theme::kGold;
    default:
      // A type without a colour is logged and still gets a usable background.
      LogWarning(Format("no colour for item type {0}", type));
      return theme::kPaper;
  }
}

}  // namespace

const DataHero* FindHeroInPlay(int id) {
  // `Initialized` has to be asked first, and `CurStory` before `CurrentStory()`, so that portraits
  // also work outside a game.
  return Datacenter::Initialized() && Datacenter::Instance().CurStory ? CurrentStory().GetHero(id) : nullptr;
}

ui_headimg::ui_headimg() : Head(Add<Image>("Head")) {
  size = theme::kPortraitSize;
  Head.Fill(1);
  // Added after `Head`, so the frame lies over the edge of the face.
  Add<Image>("frame", "theme/frame").Fill();
}

void ui_headimg::SetHeroId(int id) { Head.sprite = GetFace(FindHeroInPlay(id)); }

void ui_headimg::SetFaceId(const std::string& reference) { Head.sprite = GetFace(reference); }

ui_formatimg::ui_formatimg() : Image("theme/formation_mark") { size = {40, 40}; }

void ui_formatimg::Init(const FormatInfo* formation) {
  // Null clears the diagram. The check below then finds no rows, so `formation->id` is not read
  // through null.
  bitmap_ = formation ? formation->bitmap : decltype(bitmap_){};
  // The bitmap is taken as a square with as many columns as rows. Only shorter rows are reported;
  // cells beyond the square are ignored by `Marks`.
  if (std::ranges::any_of(bitmap_, [&](const auto& row) { return row.size() < bitmap_.size(); })) {
    LogWarning(Format("the bitmap of formation {0} is ragged", formation->id));
  }
}

std::vector<Rect> ui_formatimg::Marks(Vec2 own_size) const {
  std::vector<Rect> marks;
  const std::size_t side = bitmap_.size();
  // Each mark is grown by half a cell on every side. For a node of 40 by 40 and 5 rows, `cell` is
  // 8 and `margin` is 4, so row 1, column 2 gives a mark at (12, 4) of 16 by 16. Marks in the
  // outer cells reach 4 beyond the node.
  const float cell = own_size.x / side, margin = own_size.y / side / 2;
  for (std::size_t i = 0; i < side; ++i) {
    for (std::size_t j = 0; j < std::min(side, bitmap_[i].size()); ++j) {
      if (bitmap_[i][j] != 1 && bitmap_[i][j] != 2) continue;
      marks.push_back({cell * j - margin, cell * i - margin, cell + 2 * margin, cell + 2 * margin});
    }
  }
  return marks;
}

void ui_formatimg::Draw(Painter& painter, Vec2 own_size) {
  // `Marks` divides by the number of rows, so an empty bitmap must stop here.
  if (bitmap_.empty()) return;
  for (const Rect& mark : Marks(own_size)) painter.DrawSprite(sprite, mark, color);
}

ui_flag::ui_flag()
    : inner(Add<Image>("inner", "battle/flag")), text(AddText(*this, "text", "", theme::kMapFigure, kCentre)) {
  size = inner.size;
  inner.Add<Image>("pole", "battle/flag_pole");
  text.Place(kCentre, {0.5f, 2}, {14, 12});
}

ui_item::ui_item()
    : Row(theme::kPadding, 10),
      m_item_bg(Add<Image>("background", "theme/paper")),
      m_item_img(m_item_bg.Add<Image>("picture")),
      words_(Add<Column>("words", 2)),
      m_name(AddText(words_, "name", "", theme::kTitle)),
      m_owner(AddText(words_, "owner", "", theme::kCaption)),
      m_addon(AddText(words_, "bonus")) {
  sprite = Sprite::Load("theme/panel");
  Place(kTop, {0, -84}, {theme::kDialogWidth, 0}).fit_height = true;
  m_item_bg.Extent(kItemPicture, kItemPicture);
  m_item_img.Fill(theme::kGap);
  m_item_img.fit = Fit::Contain;
  Close();
}

void ui_item::Show(int item_id, float seconds) {
  // Cancels the timer of the card before. Without this, a card shown for 3 seconds and replaced
  // after 2 would hide its successor 1 second later. It also leaves the card hidden when the id is
  // unknown.
  Close();
  const DataItem* item = CurrentStory().GetItem(item_id);
  if (!item) return;
  // A `heroid` of 0 means no holder; the owner line is then blank.
  const DataHero* holder = item->heroid != 0 ? FindHeroInPlay(item->heroid) : nullptr;
  m_item_img.sprite = GetItemTexture(*item);
  m_item_bg.color = ItemColour(item->type);
  m_name.text = item->Name();
  m_owner.text = holder ? holder->Name() : "";
  m_addon.text = item->Content();
  SetActive(true);
  timers.Invoke("Close", seconds, [this] { Close(); });
}

void ui_item::Close() {
  timers.CancelAll();
  SetActive(false);
}

}  // namespace quorvel
