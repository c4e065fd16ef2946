/*
 * Runs the player's commands one at a time as coroutines and wires up the panels that start them.
 * A menu row reaches Begin, which drops the running routine and starts a new one, and Run then
 * brackets the command body between CmdEnter and CmdExit. While m_inCmd is set, Begin refuses, so
 * a new request cannot cut a command off before CmdExit restores the idle state. Officer and
 * information lists go through Begin without Run, so the next request replaces them.
 */
#include "campaign/commands/command_controller.h"

#include "campaign/commands/commands.h"
#include "campaign/turn/computer_turn.h"
#include "engine/base/engine_log.h"
#include "menus/panels/ad_button.h"
#include "menus/panels/settings.h"

namespace quorvel {

l1_cmd::l1_cmd(l1_logic& logic)
    : logic_(logic),
      steps_(logic),
      m_uisetting(logic.overlays.Add<ui_setting>("setting")),
      m_uiadshelper(logic.hud.Add<ui_adshelper>("ad_button")) {
  logic.m_l1_cmd = this;
  m_uiadshelper.SendToBack();
  logic.m_ui_confirm.AskYesOrNo();
}

void l1_cmd::InitCmd() {
  BuildBar();
  logic_.m_l1_cityinfo.OnOfficers = [this] { OnBtnHeroList(); };
  logic_.m_l1_cityinfo.OnBattlefield = [this] { OnBtnCityMapview(); };
  m_uiadshelper.OnClick = [this] {
    m_uiadshelper.Close();
    OnBtnAdsHelp();
  };
}

// Two routines would otherwise answer the same dialog.
void l1_cmd::Update() { ui_tool::setButtonState(m_uiadshelper, !routine_.Running()); }

void l1_cmd::ClosePanels() { m_uisetting.Close(); }

void l1_cmd::OfferAdBonus(bool idle) { m_uiadshelper.SetActive(idle && AdBonusDue()); }

Task<> l1_cmd::PlayerCanmouAdviseDev(DataGroup& /*group*/) { return AdviseDevelopment(steps_); }

Task<> l1_cmd::PrepareDefence(DataBattle& battle, ArmyList candidates) {
  DataGroup& defender = *battle.m_defend_city->m_group;
  co_await PrepareSide(steps_, battle, defender, candidates);
}

// `start` may capture its caller's locals by reference, as it does in OnBtnInfoList, so it has to
// be invoked before Begin returns.
void l1_cmd::Begin(const std::function<Task<>()>& start) {
  if (m_inCmd) return;
  StopAllRoutines();
  routine_ = StartRoutine(start);
}

void l1_cmd::CmdEnter() {
  m_inCmd = true;
  logic_.CloseDynUI();
}

void l1_cmd::CmdExit() {
  m_inCmd = false;
  logic_.UpdateMetaGroup();
  logic_.CmdIdle();
}

Task<> l1_cmd::Run(Command command, Cost cost) {
  CmdEnter();
  PlayEffect(EFFECT::BTN);
  try {
    // Cost::Order only tests that an order is left; the body spends it. The task is awaited inside
    // the try, so a std::exception from the body still leads on to CmdExit.
    Task<> body = cost == Cost::Order && steps_.MyCmd() == 0 ? steps_.ShowCmdOver() : command(steps_);
    co_await body;
  } catch (const std::exception& error) {
    LogError(Format("a command failed: {0}", error.what()));  // the player keeps the bar, and can still save
  }
  CmdExit();
}

void l1_cmd::OnBtnInfoList(InfoList kind, std::string title) {
  Begin([&] { return ShowInfoList(steps_, kind, title); });
}

void l1_cmd::OnBtnHeroList() {
  PlayEffect(EFFECT::BTN);
  if (logic_.m_uilistv3.ActiveSelf()) return logic_.m_uilistv3.Close();
  if (logic_.m_lastcity) Begin([this] { return ShowCityOfficers(steps_, *logic_.m_lastcity); });
}

void l1_cmd::OnBtnCityMapview() {
  PlayEffect(EFFECT::BTN);
  if (logic_.m_lastcity) logic_.m_uil2mapview.Show(*logic_.m_lastcity);
}

void l1_cmd::OnBtnTestAttack() {
  StartAsync([this] { return l1_ai::AITestAttack(logic_); });
}

}  // namespace quorvel
