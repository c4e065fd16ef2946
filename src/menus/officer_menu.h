#pragma once

#include "menus/officer_editor.h"

namespace quorvel {

// The scene "newhero": make a custom officer, or pick one to change.
class Newhero : public MenuPage {
 public:
  Newhero();

 private:
  Task<> NewHero();
  Task<> EditHero();

  ui_listv3& m_uilist;
  ui_heroeditor& m_ui_heroeditor;
};

}  // namespace quorvel
