/*
 * Adds tabs, measured column widths and an awaitable result to the shared table view. `OnShow`
 * clears what belonged to the previous table, and every refresh in the base class then asks
 * `LayOutColumns` which columns are in view. Those are the frozen ones, followed by the current
 * tab's from the column offset on.
 */
#include "ui/toolkit/table_view.h"

namespace quorvel {
namespace {

constexpr float kCellMargins = 5;
constexpr float kTightestSqueeze = 0.8f;
constexpr float kWidestWidened = 78;  // longer cells shrink a little instead

float LineWidth(const std::string& text, const TextStyle& style) {
  float ems = 0;
  for (const StyledCharacter& character : ParseRichText(text)) {
    if (character.code >= ' ') ems += GlyphAdvance(style.typeface, character.code);
  }
  return ems * style.size;
}

}  // namespace

ui_listv3::ui_listv3(Insets portrait_margin, Insets landscape_margin)
    : TableViewBase({EFFECT::CANCEL, theme::kRowHeight, 1, true}),
      m_ui_tabs(tab_place_.Add<ui_dynmenuv2>("tabs")),
      hint_(AddText(bar_, "hint", "", theme::kTitle, kCentre)) {
  hint_.Fill({theme::kButtonHeight + 2, 1, 12, 1});
  hint_.ellipsis = true;
  m_ui_tabs.Flex(1);
  m_ui_tabs.OnClicked = [this](int number) {
    PlayEffect(EFFECT::BTN);
    // The menu numbers its buttons from 1, the columns number their tabs from 0.
    SelectTab(number - 1);
    RefreshScrollview();
  };
  OnOrientation([=, this](bool portrait) { Fill(portrait ? portrait_margin : landscape_margin); });
}

void ui_listv3::OnShow() {
  m_last_sort_idx = -1;
  // Widths are measured on first use and kept until the next `Show`.
  needed_widths_.assign(m_celllist->m_title.size(), std::nullopt);
  m_ui_tabs.Show(m_celllist->m_tabs);
  tab_place_.SetActive(m_celllist->m_tabs.size() > 1);
  SelectTab(0);
  RefreshUIYesNo();
}

void ui_listv3::SelectTab(int tab) {
  m_tab_idx = tab;
  for (int i = 0; i < std::ssize(m_ui_tabs.m_btns); ++i) m_ui_tabs.m_btns[i]->SetSkin(theme::TableTab(i == tab));
}

void ui_listv3::SetState(const ListV3State& state) {
  SelectTab(state.tabIdx);
  m_slider_v->SetValue(static_cast<float>(state.row));
  m_last_sort_idx = state.sortIdx;
  m_sort_metho = state.sortMetho;
  // A state saved before any sort may hold column -1, which `SortBy` ignores.
  if (m_sort_metho != SORT_METHO::DEFAULT) m_celllist->SortBy(m_last_sort_idx, m_sort_metho);
  RefreshScrollview();
  // Comes after the refresh, which sets this slider's range for the restored tab.
  m_slider_h->SetValue(static_cast<float>(state.col));
}

Task<std::optional<std::vector<int>>> ui_listv3::Choice() {
  while (!YesClicked && !NoClicked && ActiveSelf()) co_await NextFrame();
  co_return YesClicked ? std::optional(m_selected_idx) : std::nullopt;
}

// The declared widths suit Chinese, so a column grows to its caption and cells.
float ui_listv3::NeededWidth(int column) {
  std::optional<float>& needed = needed_widths_[column];
  if (needed) return *needed;
  const listv3_atom& title = m_celllist->m_title[column];
  float widest = LineWidth(title.m_text, theme::kCaption);
  for (const auto& row : m_celllist->m_celllist) {
    if (column < std::ssize(row.cells)) widest = std::max(widest, LineWidth(row.cells[column].m_text, theme::kCell));
  }
  // The cap applies to the measured text and not to the declared width: text of 90 gives 78, but a
  // column declared as 104 stays at 104.
  return *(needed = std::max(title.m_width, std::min(widest + kCellMargins, kWidestWidened)));
}

TableViewBase::ColumnPage ui_listv3::LayOutColumns(float width) {
  ColumnPage page{};
  std::vector<ShownColumn> paged;
  float room = width;
  for (int i = 0; i < std::ssize(m_celllist->m_title); ++i) {
    const listv3_atom& title = m_celllist->m_title[i];
    if (title.m_tabid != listv3_atom::kFrozen && title.m_tabid != m_tab_idx) continue;
    // A negative declared width takes the room left at this point.
    const ShownColumn column{i, title.m_width < 0 ? room : std::min(NeededWidth(i), room)};
    (title.m_tabid == listv3_atom::kFrozen ? page.shown : paged).push_back(column);
    if (title.m_tabid == listv3_atom::kFrozen) room -= column.width;
  }

  // Squeezing a tab a little beats paging it; the cells shrink to fit.
  float wanted = 0;
  for (const ShownColumn& column : paged) wanted += column.width;
  // With room for 200, columns wanting 220 are squeezed (176 fits), so one of 55 becomes 50.
  // Columns wanting 260 are paged, since 208 does not fit.
  if (wanted > room && wanted * kTightestSqueeze <= room) {
    for (ShownColumn& column : paged) column.width = std::floor(column.width * room / wanted);
  }

  page.last_offset = static_cast<int>(paged.size());
  // Counts back from the last column while the sum fits. Four columns of 50 in a room of 120 give
  // offset 2.
  for (float used = 0; page.last_offset > 0 && (used += paged[page.last_offset - 1].width) <= room;) --page.last_offset;

  const std::size_t frozen = page.shown.size();
  // The offset may still be that of a wider tab, hence the limit.
  for (std::size_t i = std::min(m_col_idx, page.last_offset); i < paged.size() && paged[i].width <= room; ++i) {
    page.shown.push_back(paged[i]);
    room -= paged[i].width;
  }
  // The paged columns share what is left, so that the frozen ones stay put.
  for (std::size_t i = frozen; i < page.shown.size(); ++i) page.shown[i].width += room / (page.shown.size() - frozen);
  return page;
}

void PlaceBesideTable(Node& panel) {
  panel.OnOrientation([&panel](bool portrait) {
    portrait ? panel.DockTop(ui_listv3::kRoomAbove) : panel.DockLeft(ui_listv3::kRoomBeside);
  });
}

}  // namespace quorvel
