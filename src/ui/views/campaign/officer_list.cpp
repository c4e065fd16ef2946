/*
 * Builds a scrolling table of officers, two lines of figures each, and lets the player pick from
 * it. `Show` fills the list and forgets the earlier picks. A click goes through `OnCell` to
 * `Select`, which changes `SelectedHeroList`, and the highlights and the OK button are then
 * derived from that list. `Finish` hides the panel and reports through one of the two callbacks.
 */
#include "ui/views/campaign/officer_list.h"

#include <span>

#include "core/records/display_names.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/table_cells.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {

namespace {

// A column of the list, shared by the captions and the cells so that they line up.
struct Field {
  const char* caption;
  // Weight against the other fields of the same line: the first line adds up to 13, so NAME with 3
  // takes 3/13 of the shared width.
  float share;
  Vec2 align;
};

constexpr Field kFirstLine[] = {
    {"NAME", 3, kLeft}, {"GROUP", 3, kLeft}, {"AT", 2.5f, kLeft}, {"ZHENXING", 2.5f, kLeft}, {"UI_POST", 2, kLeft}};
// Shares follow the English captions, the longest of the four languages.
constexpr Field kSecondLine[] = {{"WU", 1, kRight},        {"ZHI", 0.8f, kRight},    {"ZHENG", 1.25f, kRight},
                                 {"MEI", 1, kRight},       {"ZHONG", 1.2f, kRight},  {"SHIBING", 1.2f, kRight},
                                 {"SHIQI", 1.15f, kRight}, {"XUNLIAN", 0.8f, kRight}};
constexpr float kCellHeight = 28, kCaptionHeight = 22, kCellMargin = 2;

// Two lines of texts, one per field, from `text_of(line, field)`.
template <typename TextOf>
void AddLines(Node& parent, const TextStyle& style, TextOf text_of) {
  Node& column = parent.Add<Column>("lines").Fill(kCellMargin);
  const std::span<const Field> lines[] = {kFirstLine, kSecondLine};
  for (int line = 0; line < 2; ++line) {
    Row& row = column.Add<Row>("line", 2);
    for (int field = 0; field < std::ssize(lines[line]); ++field) {
      Text& text = AddText(row, "figure", text_of(line, field), style, lines[line][field].align);
      text.ellipsis = true;
      text.Flex(lines[line][field].share);
    }
  }
}

}  // namespace

l1_ui_hero_cell::l1_ui_hero_cell(DataHero& officer) : Button(theme::RowButton(false)), hero(officer) {
  using namespace cells;
  // The texts must stand in the order and number of `kFirstLine` and `kSecondLine`, since
  // `AddLines` indexes them by those tables.
  const std::vector<Cell> lines[] = {{hero.Name(), RulerName(hero.group, "-"), NameOf(hero.city),
                                      NameOf(Formation(hero.format)), GetDandangString(hero.dandang)},
                                     {hero.WU_UI(), hero.ZHI_UI(), hero.ZHENG_UI(), hero.MEI_UI(), hero.Zhong_UI(),
                                      hero.soldier, hero.shiqi, hero.xunlian}};
  Extent(kCellHeight);
  AddLines(*this, theme::kSmall, [&](int line, int field) { return lines[line][field].m_text; });
}

// The child nodes are created in the order in which the header declares the members, so moving a
// member there also reorders the children.
l1_ui_herolist::l1_ui_herolist(l1_ui_heroinfo& detail)
    : detail_(detail),
      bar_(Add<TitleBar>("title_bar", LANG::str("HERO"), [this] { Finish(false); })),
      captions_(Add<Image>("captions", "theme/row_header")),
      list_(AddList(*this, "list")),
      ok_(AddMainButton(*this, "ok", LANG::str("UI_OK"), [this] { Finish(true); })) {
  captions_.Extent(kCaptionHeight);
  // Inset as far as the cells are within the list.
  Node& inset = captions_.Add("inset").Fill({theme::kGap, 0, theme::kGap, 0});
  AddLines(inset, theme::kSmallCaption,
           [](int line, int field) { return LANG::str((line == 0 ? kFirstLine : kSecondLine)[field].caption); });
  OnOrientation([this](bool portrait) { Fill(ui_listv3::UsualMargin(portrait)); });
  SetActive(false);
}

// A negative maximum makes clicks set `HeroClicked` and nothing else; 0 picks an officer and shows
// the details but keeps OK hidden; 1 replaces the pick at each click; a larger one toggles
// officers.
void l1_ui_herolist::Show(const std::vector<DataHero*>& heros, int select_num_min, int select_num_max,
                          bool force_select) {
  SetActive(true);
  list_.content.DestroyChildren();
  // `cells_` points into the nodes just destroyed, so the two are emptied together.
  cells_.clear();
  SelectedHeroList.clear();
  HeroClicked = YesClicked = NoClicked = false;
  min_ = select_num_min;
  max_ = select_num_max;
  for (DataHero* hero : heros) {
    // The cell and its click handler refer to the officer's record, which must outlive them.
    cells_.push_back(&list_.content.Add<l1_ui_hero_cell>(Format("officer_{0}", hero->id), *hero));
    cells_.back()->on_click = [this, hero] { OnCell(*hero); };
  }
  list_.ScrollTo(0);
  bar_.back_button.SetActive(!force_select);
  ok_.SetActive(false);
}

// Replays a click for each officer, with its sound and flags, so it needs the cells that `Show`
// makes. In a list of several picks, an officer already picked is dropped again.
void l1_ui_herolist::SetSelectedHero(const std::vector<DataHero*>& list) {
  // The copy keeps the loop valid when the caller passes `SelectedHeroList` itself, which `OnCell`
  // changes.
  for (DataHero* hero : std::vector(list)) {
    const bool listed = std::ranges::any_of(cells_, [&](const auto* cell) { return &cell->hero == hero; });
    listed ? OnCell(*hero) : LogWarning(Format("setselecthero err:{0}", hero->id));
  }
}

void l1_ui_herolist::OnCell(DataHero& hero) {
  HeroClicked = true;
  if (max_ < 0) return;
  PlayEffect(Select(hero) ? EFFECT::BTN : EFFECT::FAILD);
  // All cells are redone because a single pick also takes the highlight from the officer before.
  for (l1_ui_hero_cell* cell : cells_) cell->SetHighlighted(std::ranges::count(SelectedHeroList, &cell->hero) > 0);
  ok_.SetActive(max_ > 0 && std::ssize(SelectedHeroList) >= min_);
}

// Returns whether the picks changed, which decides the sound.
bool l1_ui_herolist::Select(DataHero& hero) {
  if (max_ <= 1) {
    detail_.Show(hero);
    // `exchange` stores the new pick and returns the old list, so a second click on the same
    // officer gives false although the details are shown again.
    return std::exchange(SelectedHeroList, {&hero}) != std::vector{&hero};
  }
  if (std::erase(SelectedHeroList, &hero) > 0) return true;
  // With a maximum of 3, a fourth officer is refused until one of the three is clicked off.
  if (std::ssize(SelectedHeroList) >= max_) return false;
  SelectedHeroList.push_back(&hero);
  return true;
}

void l1_ui_herolist::Finish(bool accepted) {
  (accepted ? YesClicked : NoClicked) = true;
  // The panel is closed before the callback runs, so a callback may call `Show` again without the
  // list being hidden afterwards.
  SetActive(false);
  detail_.Close();
  if (accepted && OnBtnOk) OnBtnOk(SelectedHeroList);
  if (!accepted && OnBtnBack) OnBtnBack();
}

}  // namespace quorvel
