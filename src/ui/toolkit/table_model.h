#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class ALIGN { LEFT = 0, RIGHT = 1, MID = 2, DEFAULT = LEFT };

// A column's header or one cell.
struct listv3_atom {
  static constexpr int kFrozen = -1;  // the tab of a column that every tab shows
  static constexpr int kNoKey = -1;
  static constexpr float kRestOfWidth = -1;

  static listv3_atom CreateK(int tabid, std::string text, float width, ALIGN align, int num = kNoKey) {
    return {tabid, std::move(text), width, align, num};
  }
  static listv3_atom CreateV(std::string text) { return {.m_text = std::move(text)}; }

  int m_tabid = kFrozen;
  std::string m_text;
  float m_width = kRestOfWidth;
  ALIGN m_aligh = ALIGN::LEFT;
  int m_num = kNoKey;  // sorts in place of the text
};

// What a table view shows. Each row remembers its place in the list that the table was made from.
struct listv3_celllist {
  enum class SORT_METHO { RAISE = 0, SET = 1, DEFAULT = 2 };

  struct TableRow {
    std::vector<listv3_atom> cells;
    int source = -1;
  };

  // Numbers the rows in their present order.
  void Confirm();
  void SortBy(int idx, SORT_METHO sm);
  // From display index to source index and back; -1, logged, when there is no such row.
  int GetOrgIdx(int newidx) const;
  int GetNewIdx(int orgidx) const;
  int RowCount() const { return static_cast<int>(m_celllist.size()); }
  static std::optional<int> isNumberic(std::string_view text);

  std::vector<std::string> m_tabs;
  std::vector<listv3_atom> m_title;
  std::vector<TableRow> m_celllist;  // in display order
  bool sort_ignores_tags = true;
};

// Shared with the view, so that a table shown again keeps its order.
using TableModel = std::shared_ptr<listv3_celllist>;

}  // namespace quorvel
