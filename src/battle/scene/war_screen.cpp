#include "battle/scene/war_screen.h"

namespace quorvel {

WarScreen::WarScreen()
    : m_l2uibattleinfo(hud.Add<l2_ui_battleinfo>("info", field, m_uihero_info)),
      m_listv3(overlays.Add<ui_listv3>("list")),
      m_uihelper(overlays.Add<ui_helper>("help")),
      m_uipk(overlays.Add<ui_pk>("duel")),
      m_l2uiresult(overlays.Add<l2_ui_battleresult>("result")) {
  m_uihero_info.m_ui_personal = &overlays.Add<ui_personal>("biography_pages");
  Add<ui_gametip>("game_tip").OnOrientation([this](bool) {
    if (ui_gametip* tip = ui_gametip::Instance()) tip->position.y = footer.size.y;
  });
  dialogs.BringToFront();
}

}  // namespace quorvel
