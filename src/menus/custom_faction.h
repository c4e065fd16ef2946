#pragma once

#include "menus/menu_parts.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {

struct DataCity;

// The scene "CustomGroupCfg": founds a faction of custom officers in an empty city of the chosen story.
class CusGroupCfg : public MenuPage {
 public:
  CusGroupCfg();

 private:
  void BuildForm();
  bool GroupCfg();
  void ShowChoices();
  Task<> PickMembers();
  void Found();

  ui_headimg* head_;
  Image* banner_;
  Dropdown *m_dp_master, *m_dp_city, *m_dp_color;
  Button *m_btn_heros, *m_btn_ok;
  ui_listv3& m_uilistv3;

  std::vector<DataHero*> herolist;
  std::vector<DataCity*> citylist;
  std::vector<uint32_t> color_uints;
  std::vector<int> members_;  // indices into `herolist`
};

}  // namespace quorvel
