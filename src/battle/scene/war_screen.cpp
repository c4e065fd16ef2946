#include "battle/scene/war_screen.h"

namespace quorvel {

WarScreen::WarScreen()
    : m_l2uibattleinfo(hud.Add<l2_ui_battleinfo>("info", field, m_uihero_info)),
      m_listv3(overlays.Add<ui_listv3>("list")),
      m_uihelper(overlays.Add<ui_helper>("help")),
      m_uipk(overlays.Add<ui_pk>("duel")),
      m_l2uiresult(overlays.Add<l2_ui_battleresult>("result")) {
  m_uihero_info.m_ui_personal = &overlays.Add<ui_personal>("biography_pages");
  // In the duel the footer is covered, and its flee button stands where the footer's top would be.
  ui_gametip& tip = Add<ui_gametip>("game_tip");
  tip.rise_from = [this] { return m_uipk.ActiveSelf() ? m_uipk.TipLine() : footer.size.y; };
  tip.OnOrientation([&tip](bool) { tip.position.y = tip.rise_from(); });
  dialogs.BringToFront();
}

}  // namespace quorvel
