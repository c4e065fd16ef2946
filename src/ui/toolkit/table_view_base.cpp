/*
 * Runs a scrolling table on a small pool of row widgets that are refilled as the offsets change.
 * Arrows, wheel and drags move the two sliders, whose handlers store the row or column offset and
 * call `RefreshScrollview`. That method asks the derived class for the visible columns and
 * rewrites the pool. Taps on rows and headers change the selection and the order; the selection
 * holds source indices, so it survives scrolling and sorting.
 */
#include "ui/toolkit/table_view_base.h"

#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr float kHeaderHeight = 17, kScrollBarWidth = 12, kFooterHeight = 22, kOkWidth = 64;
constexpr float kColumnDragStep = 32, kRowsPerWheelStep = 3;

Vec2 Alignment(ALIGN align) { return align == ALIGN::RIGHT ? kRight : align == ALIGN::MID ? kCentre : kLeft; }

void PutInLine(Text& slot, const std::string& text, ALIGN align) {
  // The added space keeps the text off the edge that it is aligned to.
  slot.text = align == ALIGN::LEFT ? " " + text : align == ALIGN::RIGHT ? text + " " : text;
  slot.align = Alignment(align);
  slot.wrap = false;
  slot.ellipsis = true;
}

}  // namespace

ui_listv3_cell::ui_listv3_cell(bool odd) : m_unselected_sprite(Sprite::Load(odd ? "theme/row_alt" : "theme/row")) {
  SetSelected(false);
}

void ui_listv3_cell::SetSelected(bool selected) {
  m_selected = selected;
  sprite = selected ? Sprite::Load("theme/row_selected") : m_unselected_sprite;
}

Text& ui_listv3_cell::SetCell(std::size_t idx, const std::string& text, ALIGN align) {
  // Places are made in order up to `idx` and then kept for reuse; `RefreshScrollview` hides those
  // that a page does not need.
  while (m_texts.size() <= idx)
    m_texts.push_back(&AddText(*this, Format("cell_{0}", m_texts.size()), "", theme::kCell));
  PutInLine(*m_texts[idx], text, align);
  return *m_texts[idx];
}

TableViewBase::TableViewBase(Habits habits)
    : Panel("theme/panel", 5),
      bar_(Add<TitleBar>("title_bar", "", [this] { OnBtnBackInternal(); })),
      tab_place_(AddRow(*this, "tab_place", 20)),
      habits_(habits) {
  spacing = 2;
  Row& body = Add<Row>("body", 1);
  Node& table = body.Add("table");
  header_row_ = &table.Add<Image>("headers", "theme/row_header").DockTop(kHeaderHeight);
  m_content_grid = &table.Add("rows").Fill({0, kHeaderHeight, 0, 0});
  BuildScrollBars(body);
  AttachScrolling();
  Fill();
  // The view stays hidden until `Show`.
  Close();
}

void TableViewBase::BuildScrollBars(Row& body) {
  m_slider_v = &body.Add<Slider>("slider_v", theme::ScrollSlider(), true);
  m_slider_v->Extent(kScrollBarWidth);

  Row& footer = AddRow(*this, "footer", kFooterHeight);
  m_h_over_ind_left = &AddIconButton(footer, "left", "arrow_left", [this] { OnBtnLeft(); });
  m_slider_h = &footer.Add<Slider>("slider_h", theme::ScrollSlider());
  m_h_over_ind_right = &AddIconButton(footer, "right", "arrow_right", [this] { OnBtnRight(); });
  for (Button* arrow : {m_h_over_ind_left, m_h_over_ind_right}) arrow->Extent(kFooterHeight);
  m_ok = &AddMainButton(footer, "ok", LANG::str("UI_OK"), [this] { OnBtnOkInternal(); });
  m_ok->Extent(kOkWidth);
}

void TableViewBase::AttachScrolling() {
  for (const auto& [slider, offset] : {std::pair{m_slider_v, &m_row_idx}, {m_slider_h, &m_col_idx}}) {
    slider->whole_numbers = true;
    // Both handlers share this code, and `offset` points to the member that belongs to the slider.
    slider->on_changed = [this, offset = offset](float value) {
      PlayEffect(EFFECT::BTN);
      *offset = ToInt(value);
      RefreshScrollview();
    };
  }
  m_content_grid->on_drag_begin = [this](const Pointer& pointer) { m_drag_start = pointer.position; };
  m_content_grid->on_drag = [this](const Pointer& pointer) { OnDrag(pointer); };
  on_wheel = [this](const Pointer& pointer) {
    m_slider_v->SetValue(m_slider_v->Value() - pointer.delta.y * kRowsPerWheelStep);
    m_slider_h->SetValue(m_slider_h->Value() + pointer.delta.x);
  };
}

// The results and offsets are cleared before `OnShow`, which readies the derived class's tabs and
// widths. `InitUI` comes after it, because laying out the columns needs them. `celllist` must not
// be null.
void TableViewBase::Show(TableModel celllist, int select_num_min, int select_num_max, bool force_select) {
  SetActive(true);
  m_celllist = nullptr;  // the sliders have nothing to refresh while they are reset
  m_slider_v->SetValue(0);
  m_slider_h->SetValue(0);
  m_celllist = std::move(celllist);
  m_select_num_min = select_num_min;
  m_select_num_max = select_num_max;
  m_selected_idx.clear();
  YesClicked = NoClicked = CellClicked = false;
  LastClicked = -1;
  Sortable = true;
  m_row_idx = m_col_idx = 0;
  bar_.title.text.clear();
  bar_.back_button.SetActive(!force_select);
  for (Node* row : m_ui_cells) row->SetActive(false);
  OnShow();
  if (AutoLayout) InitUI();
  // A single choice starts chosen, as if tapped; OK still confirms it.
  if (select_num_min >= 1 && select_num_max >= 1 && m_celllist->RowCount() == 1) {
    LastClicked = m_celllist->GetOrgIdx(0);
    m_selected_idx = {LastClicked};
    CellClicked = true;
    RefreshUISelected();
    // `OnShow` judged the OK button while nothing was selected, so it is judged again.
    RefreshUIYesNo();
  }
}

void TableViewBase::Update() {
  // A change of size, as when the screen is turned, calls for a different number of pooled rows.
  if (AutoLayout && m_content_grid->Size() != pool_area_) InitUI();
}

void TableViewBase::InitUI() {
  pool_area_ = m_content_grid->Size();
  // A partly visible row counts once it shows the required share. With a share of 0.25, a height
  // of 5.25 rows gives 6 pooled rows; with a share of 1, a height of 5 rows gives 5.
  const int fitting = std::max(ToInt(pool_area_.y / theme::kRowHeight + 1 - habits_.least_partial_row), 0);
  // Surplus rows go from the end, so the others keep the position that their names and click
  // handlers hold.
  for (; std::ssize(m_ui_cells) > fitting; m_ui_cells.pop_back()) m_ui_cells.back()->Destroy();
  for (int i = static_cast<int>(m_ui_cells.size()); i < fitting; ++i) {
    auto& row = m_content_grid->Add<ui_listv3_cell>(Format("row_{0}", i), i % 2 == 1);
    row.DockTop(theme::kRowHeight, {0, theme::kRowHeight * i});
    // `i` is a place on the screen; `OnCellClicked` adds the row offset.
    row.on_click = [this, i] { OnCellClicked(i); };
    m_ui_cells.push_back(&row);
  }
  // Three records in a pool of ten give a maximum of -7, and `RefreshScrollview` then disables the
  // slider.
  if (m_celllist) m_slider_v->SetRange(0, static_cast<float>(m_celllist->RowCount() - fitting));
  RefreshScrollview();
}

void TableViewBase::RefreshScrollview() {
  if (!m_celllist) return;
  const ColumnPage page = LayOutColumns(m_content_grid->Size().x);
  m_slider_h->SetRange(0, static_cast<float>(page.last_offset));
  // A change of tab or width can leave the offset too high, say 3 where the last is now 1. The
  // handler stores the maximum and calls this method again, which then gets past this line.
  if (m_col_idx > page.last_offset) return m_slider_h->on_changed(m_slider_h->Max());

  m_slider_v->interactable = m_slider_v->Max() > 0;
  m_slider_h->interactable = page.last_offset > 0;
  ui_tool::setButtonState(*m_h_over_ind_left, m_col_idx > 0);
  ui_tool::setButtonState(*m_h_over_ind_right, m_col_idx < page.last_offset);

  // Everything pooled is hidden first and `ShowColumn` turns on what it fills, or a page with
  // fewer columns would show leftovers of the one before.
  for (Node* header : m_titles) header->SetActive(false);
  for (int j = 0; j < std::ssize(m_ui_cells); ++j) {
    m_ui_cells[j]->SetActive(m_row_idx + j < m_celllist->RowCount());
    for (Node* text : m_ui_cells[j]->m_texts) text->SetActive(false);
  }
  m_title_btn_idx.clear();
  float x = 0;
  for (const ShownColumn& column : page.shown) {
    ShowColumn(m_title_btn_idx.size(), column, x);
    // Maps a header's slot to its column in the table, for `OnHeaderClicked`.
    m_title_btn_idx.push_back(column.index);
    x += column.width;
  }
  RefreshUISelected();
}

Button& TableViewBase::Header(std::size_t slot) {
  // Slots are asked for in ascending order, so at most one button is missing. Its handler keeps
  // the slot, since the column shown there changes.
  if (slot == m_titles.size()) {
    const ButtonSkin skin{.text = theme::kCaption, .padding = 0};
    m_titles.push_back(
        &header_row_->Add<Button>(Format("header_{0}", slot), skin, "", [this, slot] { OnHeaderClicked(slot); }));
  }
  return *m_titles[slot];
}

void TableViewBase::ShowColumn(std::size_t slot, const ShownColumn& column, float x) {
  const listv3_atom& title = m_celllist->m_title[column.index];
  Button& header = Header(slot);
  header.DockLeft(column.width, {x, 0}).SetActive(true);
  header.label.style.color = column.index == m_last_sort_idx ? theme::kGold : theme::kPaper;
  PutInLine(header.label, title.m_text, title.m_aligh);

  for (int j = 0; j < std::ssize(m_ui_cells) && m_row_idx + j < m_celllist->RowCount(); ++j) {
    const auto& cells = m_celllist->m_celllist[m_row_idx + j].cells;
    // A row may have fewer cells than the table has columns; the rest are blank.
    const std::string text = column.index < std::ssize(cells) ? cells[column.index].m_text : "";
    m_ui_cells[j]->SetCell(slot, text, title.m_aligh).DockLeft(column.width, {x, 0}).SetActive(true);
  }
}

void TableViewBase::RefreshUISelected() {
  for (int j = 0; j < std::ssize(m_ui_cells); ++j) {
    const bool is_row = m_row_idx + j < m_celllist->RowCount();
    // The range test comes first because `GetOrgIdx` logs an error for a row that does not exist.
    m_ui_cells[j]->SetSelected(is_row && std::ranges::count(m_selected_idx, m_celllist->GetOrgIdx(m_row_idx + j)) > 0);
  }
}

void TableViewBase::OnCellClicked(int ui_idx) {
  LastClicked = m_celllist->GetOrgIdx(m_row_idx + ui_idx);
  CellClicked = true;
  // With a negative maximum a tap is reported through `LastClicked` and `CellClicked` but selects
  // nothing.
  if (m_select_num_max >= 0) PlayEffect(Select(LastClicked));
  RefreshUISelected();
  RefreshUIYesNo();
}

// With a maximum of 1 or less a tap replaces the selection, and tapping the same row again leaves
// it selected. With a higher maximum it toggles the row: at a maximum of 3, a fourth pick is
// refused until one of the three is tapped off. Returns the sound to play.
EFFECT TableViewBase::Select(int source) {
  if (m_select_num_max <= 1) {
    return std::exchange(m_selected_idx, {source}) == std::vector{source} ? EFFECT::FAILD : EFFECT::BTN;
  }
  if (std::erase(m_selected_idx, source) > 0) return habits_.deselect_sound;
  if (std::ssize(m_selected_idx) >= m_select_num_max) return EFFECT::FAILD;
  m_selected_idx.push_back(source);
  return EFFECT::BTN;
}

bool TableViewBase::SelectionAllowed() const {
  const auto count = std::ssize(m_selected_idx);
  // A maximum of 0 still lets a row be highlighted, but OK stays off. A minimum of 0 with a
  // positive maximum allows OK with nothing picked.
  return m_select_num_max > 0 && count >= m_select_num_min && count <= m_select_num_max;
}

void TableViewBase::SetSelectedCell(const std::vector<int>& list) {
  // Works on a copy, since the caller may pass `SelectedCell()` itself, which the taps change.
  for (const int row : std::vector(list)) {
    row >= 0 && row < m_celllist->RowCount() ? OnCellClicked(row) : LogWarning(Format("idx errL{0}", row));
  }
}

void TableViewBase::RefreshIdxByOnSort() {
  for (int& index : m_selected_idx) index = m_celllist->GetOrgIdx(index);
  LastClicked = m_celllist->GetOrgIdx(LastClicked);
}

void TableViewBase::OnHeaderClicked(std::size_t slot) {
  // The first column shown does not sort.
  if (slot == 0 || slot >= m_title_btn_idx.size()) return;
  const int column = m_title_btn_idx[slot];
  if (m_celllist->m_title[column].m_text.empty()) return;
  if (!Sortable) {
    if (habits_.refused_sort_sounds) PlayEffect(EFFECT::SELECT_CELL);
    return;
  }
  PlayEffect(EFFECT::BTN);
  const bool again = std::exchange(m_last_sort_idx, column) == column;
  // Taps on one header go up, down, up and so on; another header starts with up.
  m_sort_metho = again && m_sort_metho == SORT_METHO::RAISE ? SORT_METHO::SET : SORT_METHO::RAISE;
  m_celllist->SortBy(column, m_sort_metho);
  RefreshUIYesNo();
  RefreshScrollview();
}

void TableViewBase::OnDrag(const Pointer& pointer) {
  const Vec2 moved = pointer.position - m_drag_start;
  const float rows = std::trunc(moved.y / habits_.row_drag_step), columns = std::trunc(moved.x / kColumnDragStep);
  // The starting point stays until a whole step is reached, so slow drags add up. With a column
  // step of 32, a drag of 70 to the left moves two columns on.
  if (rows == 0 && columns == 0) return;
  m_drag_start = pointer.position;
  m_slider_v->SetValue(m_slider_v->Value() + rows);
  m_slider_h->SetValue(m_slider_h->Value() - columns);
}

void TableViewBase::Step(Slider& slider, float by) {
  PlayEffect(EFFECT::BTN);
  slider.SetValue(slider.Value() + by);
}

void TableViewBase::Finish(bool& result) {
  PlayEffect(EFFECT::BTN);
  // `result` is the view's own `YesClicked` or `NoClicked`. The selection is left alone, so it can
  // be read after closing.
  result = true;
  Close();
}

}  // namespace quorvel
