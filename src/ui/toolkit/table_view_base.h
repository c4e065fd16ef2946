#pragma once

#include "ui/toolkit/parts.h"
#include "ui/toolkit/table_model.h"

namespace quorvel {

// One pooled row of a table view.
class ui_listv3_cell : public Image {
 public:
  explicit ui_listv3_cell(bool odd);

  bool Selected() const { return m_selected; }
  void SetSelected(bool selected);
  // Writes the text in one place on the screen, making that place if need be.
  Text& SetCell(std::size_t idx, const std::string& text, ALIGN align);

  std::vector<Text*> m_texts;

 private:
  Sprite m_unselected_sprite;
  bool m_selected = false;
};

// What the two table views share: the pool of rows ("row_0"...), the headers ("header_0"...), scrolling, sorting and
// the selection. After `Show`, poll the result fields; every index refers to the list the table was made from.
class TableViewBase : public Panel {
 public:
  using SORT_METHO = listv3_celllist::SORT_METHO;

  // With a maximum of 0 rows can only be browsed. A forced choice has no Back. The only row of a table that asks for
  // at least one starts selected.
  void Show(TableModel celllist, int select_num_min, int select_num_max, bool force_select = false);
  void Close() { SetActive(false); }
  // Right after `Show`.
  void SetSelectedCell(const std::vector<int>& list);
  const std::vector<int>& SelectedCell() const { return m_selected_idx; }
  void RefreshIdxByOnSort();

  void OnCellClicked(int ui_idx);
  void OnBtnUp() { Step(*m_slider_v, -1); }
  void OnBtnDown() { Step(*m_slider_v, 1); }
  void OnBtnLeft() { Step(*m_slider_h, -1); }
  void OnBtnRight() { Step(*m_slider_h, 1); }
  void OnBtnOkInternal() { Finish(YesClicked); }
  void OnBtnBackInternal() { Finish(NoClicked); }

  TableModel m_celllist;
  std::vector<int> m_selected_idx;  // in the order picked
  bool YesClicked = false, NoClicked = false;
  bool CellClicked = false;  // callers may clear it
  int LastClicked = -1;
  bool Sortable = true;
  bool AutoLayout = true;
  int m_row_idx = 0, m_col_idx = 0;
  std::vector<ui_listv3_cell*> m_ui_cells;
  Slider *m_slider_h, *m_slider_v;

 protected:
  struct ShownColumn {
    int index;
    float width;
  };
  struct ColumnPage {
    std::vector<ShownColumn> shown;
    int last_offset;  // the column offset at which the last column is in view
  };
  struct Habits {
    EFFECT deselect_sound;
    float row_drag_step;
    float least_partial_row;  // the share of a row's height that still earns one
    bool refused_sort_sounds;
  };

  explicit TableViewBase(Habits habits);

  virtual void OnShow() = 0;
  virtual ColumnPage LayOutColumns(float width) = 0;
  virtual void RefreshUIYesNo() = 0;

  bool SelectionAllowed() const;
  void InitUI();
  void RefreshScrollview();

  TitleBar& bar_;
  Button* m_ok;
  int m_last_sort_idx = -1;
  SORT_METHO m_sort_metho = SORT_METHO::RAISE;
  Row& tab_place_;

 private:
  void Update() override;
  void BuildScrollBars(Row& body);
  void AttachScrolling();
  void OnDrag(const Pointer& pointer);
  void OnHeaderClicked(std::size_t slot);
  Button& Header(std::size_t slot);
  void ShowColumn(std::size_t slot, const ShownColumn& column, float x);
  void RefreshUISelected();
  EFFECT Select(int source);
  void Step(Slider& slider, float by);
  void Finish(bool& result);

  Habits habits_;
  Node *header_row_, *m_content_grid;
  Button *m_h_over_ind_left, *m_h_over_ind_right;
  std::vector<Button*> m_titles;
  std::vector<int> m_title_btn_idx;
  int m_select_num_min = 0, m_select_num_max = 0;
  Vec2 m_drag_start, pool_area_;
};

}  // namespace quorvel
