#pragma once

#include "ui/views/battle/battle_screen.h"
#include "ui/views/battle/duel_screen.h"

namespace quorvel {

// The panels of a campaign's battle.
class WarScreen : public BattleScreen {
 public:
  WarScreen();

  l2_ui_battleinfo& m_l2uibattleinfo;
  ui_listv3& m_listv3;
  ui_helper& m_uihelper;
  ui_pk& m_uipk;
  l2_ui_battleresult& m_l2uiresult;
};

}  // namespace quorvel
