#pragma once

#include <array>

#include "core/records/story.h"
#include "menus/menu_parts.h"
#include "menus/panels/entry.h"

namespace quorvel {

// One save slot.
class ui_save_cell : public ui_btn {
 public:
  explicit ui_save_cell(Action click);

  // `save` is null for a slot that is empty or cannot be read.
  void Show(int slot, const DataStory* save);

 private:
  ui_headimg* head_;
  Text *m_idx, *m_mastername, *story_title_, *m_years, *m_data, *m_diff;
};

// The scene "loadgame": saves the game in play into a slot, or loads one. A page's cells are "cell_1" and so on.
class SaveLoad : public MenuPage, public SaveLoadEntry {
 public:
  SaveLoad();

 private:
  static constexpr int kCellsPerPage = 4;

  void RefreshUI();
  int SlotOf(int cell) const { return cell + 1 + kCellsPerPage * (m_cur_page - 1); }
  Task<> Operate(int slot);
  void OnConfirmSaveOk(int slot);
  void OnConfirmLoadOk(int slot);

  std::array<ui_save_cell*, kCellsPerPage> m_cells;
  Pager* pager_;
  int m_cur_page = 1;
};

}  // namespace quorvel
