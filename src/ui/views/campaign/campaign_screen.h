#pragma once

#include "ui/toolkit/refs.h"
#include "ui/views/campaign/battle_report.h"
#include "ui/views/campaign/campaign_map.h"
#include "ui/views/campaign/city_panel.h"
#include "ui/views/campaign/command_dialogs.h"
#include "ui/views/campaign/header.h"
#include "ui/views/campaign/terms_dialogs.h"
#include "ui/views/war/officer_panel.h"
#include "ui/views/war/prebattle.h"

namespace quorvel {

// Every panel of the campaign scene, laid out and hidden. Controllers show them and poll their flags.
class CampaignScreen : public Node {
 public:
  static constexpr float kBarHeight = 40;

  CampaignScreen();

  // Hides every panel and menu but the system line and the battle report, and clears the tip line.
  void CloseDynUI();

  // The layers, from the bottom up. A controller adds panels of its own to them.
  l1_ui_map& m_l1_map;
  Node& hud;       // what is there between commands
  Node& panels;    // the commands' dialogs
  Node& pickers;   // the table view and the number picker, with the panels beside them
  Node& overlays;  // what opens over those
  Refs& dialogs;

  l1_ui_groupinfo& m_ui_info;
  l1_ui_tips& m_tips;
  l1_ui_cityinfo& m_l1_cityinfo;
  Row& m_ui_l1_cmd;  // the command bar, for the commands to fill
  ui_yesno& m_yesno;
  ui_dynmenu &m_dynmenu, &m_dynmenu2;  // rising from the bar

  l1_ui_heroinfo& m_l1_heroinfo;
  ui_commonInfo& m_uicommoninfo;
  ui_listv3& m_uilistv3;
  l1_ui_calc& m_ui_calc;

  ui_item& m_uiitem;
  ui_zhenxing& m_uizhenxing;
  ui_l2mapview& m_uil2mapview;
  ui_personal& m_uipersonal;
  ui_helper& m_uihelper;
  ui_season& m_uiseson;
  ui_event& m_uievent;

  ui_prebattle& m_prebattle;
  ui_jiemeng& m_uijiemeng;
  ui_WJjingong& m_wjjingong;
  ui_WJErhujingshi& m_uiwjerhu;
  ui_WJQuhutunlang& m_uiwjquhu;
  ui_maimai& m_uimaimai;
  ui_dengyong& m_uidengyong;
  ui_itemctrl& m_uiitemctrl;
  ui_proczhanfu& m_proczhanfu;
  ui_dev& m_uidev;
  ui_zhanbao& m_uizhanbao;

  ui_confirm& m_ui_confirm;
  ui_msgbox& m_ui_msgbox;
  ui_talk& m_talkbox;
  ui_sysinfo& m_uisysinfo;

 private:
  void LayOut(bool portrait);
};

}  // namespace quorvel
