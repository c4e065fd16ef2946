#pragma once

#include <optional>

#include "ui/toolkit/button_menu.h"
#include "ui/toolkit/table_view_base.h"

namespace quorvel {

// Where the player left a table.
struct ListV3State {
  int tabIdx = 0, row = 0, col = 0;
  int sortIdx = -1;
  listv3_celllist::SORT_METHO sortMetho = listv3_celllist::SORT_METHO::DEFAULT;
};

// The table behind every choice of officers, cities, factions and the like, with tabs ("tabs/1"...). It leaves room
// for a detail panel: above it in portrait and to its left in landscape.
class ui_listv3 : public TableViewBase {
 public:
  static constexpr float kRoomAbove = 185, kRoomBeside = 248;

  static constexpr Insets UsualMargin(bool portrait) {
    return {portrait ? 0 : kRoomBeside, portrait ? kRoomAbove : 0, 0, 0};
  }

  explicit ui_listv3(Insets portrait_margin = UsualMargin(true), Insets landscape_margin = UsualMargin(false));

  // After `Show`, which clears it.
  void SetTitle(std::string title) { bar_.title.text = std::move(title); }
  // A line that stands in the title's place while there is no title.
  void SetHint(const std::string& hint) { hint_.text = bar_.title.text.empty() ? hint : ""; }
  // Overrules the selection's say on OK, until the next row is tapped.
  void AllowOk(bool allowed) { ui_tool::setButtonState(*m_ok, allowed); }
  ListV3State GetState() const { return {m_tab_idx, m_row_idx, m_col_idx, m_last_sort_idx, m_sort_metho}; }
  void SetState(const ListV3State& state);

  // Waits for the table just shown: the picks after OK, and nothing after Back or `Close`.
  Task<std::optional<std::vector<int>>> Choice();

 private:
  void OnShow() override;
  ColumnPage LayOutColumns(float width) override;
  void RefreshUIYesNo() override { ui_tool::setButtonState(*m_ok, SelectionAllowed()); }
  void SelectTab(int tab);
  float NeededWidth(int column);

  ui_dynmenuv2& m_ui_tabs;
  Text& hint_;
  int m_tab_idx = 0;
  std::vector<std::optional<float>> needed_widths_;
};

// Places a detail panel in the room that the table leaves.
void PlaceBesideTable(Node& panel);

}  // namespace quorvel
