#pragma once

#include <map>

#include "menus/menu_parts.h"
#include "ui/views/campaign/campaign_map.h"

namespace quorvel {

// The lord and the figures of one faction.
class ui_groupinfo : public Row {
 public:
  ui_groupinfo();

  void Show(const MetaGroup& faction);

 private:
  ui_headimg* m_head;
  Image* m_flag;
  Text *m_groupname, *m_chanmou, *m_mingsheng, *m_jin, *m_mi, *m_shibing, *m_heronum, *m_citynum;
};

// The scene "selectgroup": the player marks the factions, "faction_<id>", that humans will play.
class SelectGroup : public MenuPage {
 public:
  SelectGroup();

  // The most humans; below 2, each choice replaces the last.
  int m_max_select_group = 8;

 private:
  struct Cell {
    Button* button;
    Image* check;
  };

  void Start() override;
  void LoadGroupList();
  void AddCell(const MetaGroup& faction);
  void OnGroupSelected(int groupid);
  void ShowSelection();
  void ShowFaction(int groupid);
  void Confirm();

  l1_ui_map* m_l1_map;
  ui_groupinfo* m_groupinfo;
  Grid* m_grid;
  Text* hint_;
  Button* m_btn_ok;
  std::map<int, Cell> cells_;
  std::vector<int> m_selectedgroup;  // in the order chosen
};

}  // namespace quorvel
