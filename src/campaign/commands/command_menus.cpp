/*
 * Builds the command bar and describes its menus as rows of a label key and an action. A bar
 * button opens a menu through ShowMenu, and a tapped row either runs a command by way of
 * CommandRow, Begin and Run, or calls a method of l1_cmd directly. The order of the rows links
 * what the player sees to what runs, since the menu reports only a number. The menus of the bar
 * share m_dynmenu, while the submenu opened from a row uses m_dynmenu2.
 */
#include "campaign/commands/command_controller.h"
#include "campaign/commands/commands.h"

namespace quorvel {
namespace {

// The menus' left edges, from the right edge of the screen.
constexpr float kDomesticLeft = -250, kPersonnelLeft = -208, kDiplomacyLeft = -165, kOthersLeft = -128;
// Serves as the least width of the system menu, which has a single column.
constexpr float kSystemRowWidth = 80;
constexpr float kBarIcon = 16, kBarCaption = 13;

// `skin` is a copy, so the smaller text size set here does not reach the caller's skin. `caption`
// is a text key, while `name` and `icon` are used as they are.
Button& AddBarButton(Node& bar, const char* name, const char* icon, const char* caption, ButtonSkin skin,
                     Action click) {
  skin.text.size = theme::kSmall.size;
  auto& button = bar.Add<ui_btn>(name, skin, LANG::str(caption), std::move(click));
  button.label.DockBottom(kBarCaption, {1, 2});
  AddIcon(button, icon).Place(kTop, {0, -3}, {kBarIcon, kBarIcon});
  return button;
}

}  // namespace

void l1_cmd::BuildBar() {
  // Each entry pairs a button with the member function that opens its menu, and the loop binds
  // that function to `this`.
  const struct {
    const char *name, *icon, *caption;
    void (l1_cmd::*open)();
  } menus[] = {{"domestic", "farm", "UI_BAR_NEIZHENG", &l1_cmd::OnBtnNeizheng},
               {"personnel", "officer", "UI_BAR_RENSHI", &l1_cmd::OnBtnRenshi},
               {"diplomacy", "scroll", "UI_BAR_WAIJIAO", &l1_cmd::OnBtnWaijiao},
               {"military", "war", "UI_BAR_JUNSHI", &l1_cmd::OnBtnJunshi},
               {"information", "info", "UI_BAR_QINGBAO", &l1_cmd::OnBtnQingbao},
               {"system", "settings", "UI_BAR_SYSTEM", &l1_cmd::OnBtnSys}};
  Row& bar = logic_.m_ui_l1_cmd;
  for (const auto& [button, icon, caption, open] : menus) {
    AddBarButton(bar, button, icon, caption, theme::PlainButton(), std::bind_front(open, this));
  }
  // Stays out of the table because it takes the main skin instead of the plain one.
  AddBarButton(bar, "end_month", "hourglass", "UI_BAR_END_MONTH", theme::MainButton(), [this] { OnBtnRun(); });
}

void l1_cmd::ShowMenu(ui_dynmenu& menu, float left, std::vector<MenuRow> rows, int columns, float least_width) {
  PlayEffect(EFFECT::BTN);
  // Closes a submenu left from an earlier choice. GuanzhiConroute passes this same menu, so the
  // close has to come before Show.
  logic_.m_dynmenu2.Close();
  std::vector<std::string> labels;
  labels.reserve(rows.size());
  for (const MenuRow& row : rows) labels.push_back(LANG::str(row.label));
  // The anchor is the screen's bottom right corner and the pivot the menu's own bottom left, so
  // the menu stands on the bar and grows up and to the right. With `left` at -250 it starts 250
  // units in from the right edge.
  menu.Place(kBottomRight, {left, CampaignScreen::kBarHeight}, {}).pivot = kBottomLeft;
  // The menu counts its rows from 1, so the third row of the domestic menu reports 3 and starts
  // rows[2], LUEDUO. The lambda keeps its own copy of `rows`, which outlives this call.
  menu.Show(
      labels, [rows](int number) { rows[number - 1].start(); }, columns, least_width);
}

// The outer lambda copies the command and its cost, for the row is tapped after this has returned.
// A tap does nothing while another command runs, because Begin refuses it. Cost::Order makes Run
// turn the player away at zero orders, but charges nothing itself.
l1_cmd::MenuRow l1_cmd::CommandRow(const char* label, Command command, Cost cost) {
  return {label, [=, this] { Begin([&] { return Run(command, cost); }); }};
}

void l1_cmd::OnBtnNeizheng() {
  ShowMenu(logic_.m_dynmenu, kDomesticLeft,
           {
               CommandRow("KAIFA", KaifaCoroutine, Cost::Order),
               CommandRow("XUNCHA", XunchaCoroutine, Cost::Order),
               CommandRow("LUEDUO", LueduoCoroutine, Cost::Order),
               CommandRow("SHICHANG", MarketCoroutine, Cost::Free),  // it tests the budget itself
               CommandRow("KEJI", KejiCoroutine, Cost::Free),
           });
}

void l1_cmd::OnBtnRenshi() {
  ShowMenu(logic_.m_dynmenu, kPersonnelLeft,
           {
               CommandRow("SOUSUO", SousuoCoroutine, Cost::Order),
               CommandRow("DENGYONG", DengyongCoroutine, Cost::Order),
               CommandRow("BAOJIANG", BaojiangCoroutine, Cost::Order),
               CommandRow("TAISHOU", RenmingTaishouCoroutine, Cost::Free),
               CommandRow("CANMOU", RenmingCanmouCoroutine, Cost::Free),
               CommandRow("BAOWU", BaowuCoroutine, Cost::Free),
               CommandRow("LIJIAN", LijianCoroutine, Cost::Order),
               CommandRow("LIUFANG", LiufangCoroutine, Cost::Free),
               {"GUANZHI", [this] { GuanzhiConroute(); }},
           });
}

// Opens without going through Begin, so command mode is not entered until one of its rows is
// tapped.
void l1_cmd::GuanzhiConroute() {
  ShowMenu(logic_.m_dynmenu2, kPersonnelLeft,
           {
               CommandRow("BTN_GUANZHI_APPOINT", GuanzhiRenming, Cost::Free),
               CommandRow("BTN_GUANZHI_DISMISS", GuanzhiJiechu, Cost::Free),
               CommandRow("BTN_GUANZHI_AUTO", GuanzhiAuto, Cost::Free),
           });
}

// JIEMENG2 is free because ending an alliance spends no order and sends no envoy.
void l1_cmd::OnBtnWaijiao() {
  ShowMenu(logic_.m_dynmenu, kDiplomacyLeft,
           {
               CommandRow("JIEMENG1", WJJiemeng_activeCoroutine, Cost::Order),
               CommandRow("JIEMENG2", WJJiemeng_deactiveCoroutine, Cost::Free),
               CommandRow("JINGONG", WJJingongCoroutine, Cost::Order),
               CommandRow("QUHUTUNLANG", WJQuhutunlangCoroutine, Cost::Order),
               CommandRow("ERHUJINGSHI", WJErhujingshiCoroutine, Cost::Order),
           });
}

void l1_cmd::OnBtnJunshi() {
  ShowMenu(logic_.m_dynmenu, kOthersLeft,
           {
               CommandRow("MUBING", MubingCoroutine, Cost::Order),
               CommandRow("XUNLIAN", XunlianCoroutine, Cost::Order),
               CommandRow("ZHENGBING", HuibingCoroutine, Cost::Order),
               CommandRow("BIANCHENG", BianchengCoroutine, Cost::Free),
               CommandRow("YIDONG", YidongCoroutine, Cost::Order),
               CommandRow("ZHAOHUAN", ZhaohuanCoroutine, Cost::Order),
               CommandRow("ZHANZHENG", ZhanzhengCoroutine, Cost::Order),
           });
}

void l1_cmd::OnBtnQingbao() {
  // The label key serves as the row's text and, translated, as the title of the list. These rows
  // bypass CommandRow, so a list neither needs an order nor sets m_inCmd.
  const auto list = [this](const char* label, InfoList kind) {
    return MenuRow{label, [=, this] { OnBtnInfoList(kind, LANG::str(label)); }};
  };
  ShowMenu(logic_.m_dynmenu, kOthersLeft,
           {
               list("GROUP", InfoList::Factions),
               list("CITYS", InfoList::Cities),
               list("BUXIA", InfoList::OwnOfficers),
               list("UI_OUR_CITIES", InfoList::OwnCities),
               list("ALL_HEROS", InfoList::AllOfficers),
               list("BAOWUS", InfoList::Treasures),
           });
}

// These rows call the methods directly, and BENYUEJIESHU does the same as the bar's end_month
// button.
void l1_cmd::OnBtnSys() {
  ShowMenu(logic_.m_dynmenu, kOthersLeft,
           {
               {"BENYUEJIESHU", [this] { OnBtnRun(); }},
               {"DUQUJINDU", [this] { OnBtnLoad(); }},
               {"BAOCUNJINDU", [this] { OnBtnSave(); }},
               {"YOUXISHEZHI", [this] { OnBtnSetting(); }},
               {"BANGZHUSHUOMING", [this] { OnBtnHelpDoc(); }},
               {"JIANGLIZIYUAN", [this] { OnBtnAdsHelp(); }},
               {"JIESHUYOUXI", [this] { OnBtnGameEnd(); }},
           },
           1, kSystemRowWidth);
}

}  // namespace quorvel
