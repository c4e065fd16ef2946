#pragma once

#include <optional>

#include "battle/rules/orders.h"
#include "battle/scene/war_screen.h"

namespace quorvel {

// The people at this screen as a commander: turns taps into the orders of whichever human faction is in turn.
class Player : public Commander {
 public:
  explicit Player(WarScreen& screen);

  // Returns after one command, or one that was backed out of.
  Task<> GiveOrders(Battle& battle) override;

  bool Deploys() const override { return true; }
  Task<GRIDXY> ChooseCell(const l2_ui_army&, CellList cells) override { return PickCell(std::move(cells)); }
  Task<int> ChooseFormation(const l2_ui_army& army) override;
  Task<DIR> ChooseFacing(const l2_ui_army& army) override;
  Task<GRIDXY> ChooseCamp(CellList cells) override { return PickCell(std::move(cells)); }
  Task<WEATHER> ChooseWeather() override;
  bool WantsToFlee() override { return screen_.m_uipk.m_btn_fallback_clicked; }

  // The scene passes taps on.
  void OnArmyClicked(l2_ui_army& army) { tapped_army_ = &army; }
  void OnMapClicked() { map_tapped_ = true; }
  // Whether it is waiting for an army or a button to be chosen.
  bool Choosing() const { return screen_.m_l2uisys.ActiveSelf(); }

 private:
  enum class Request { kNone, kEndTurn, kRetreat };

  // The army and the entry of its menu; no army when a button below was pressed instead.
  struct Choice {
    l2_ui_army* army = nullptr;
    MenuEntry entry{};
  };

  Task<Choice> AwaitChoice(Battle& battle);
  void ShowMenu(const l2_ui_army& army, const ArmyMenu& menu);
  Task<> OnMenu(Battle& battle, l2_ui_army& army, MenuEntry entry);
  Task<> OnCmdYidongInternal(Battle& battle, l2_ui_army& army);
  Task<> StopAndFace(Battle& battle, l2_ui_army& army);
  Task<> CmdZhenxingInternal(Battle& battle, l2_ui_army& army);
  Task<std::optional<int>> PickFormation(const l2_ui_army& army);
  Task<> AimAndExecute(Battle& battle, l2_ui_army& army, MenuEntry entry);
  Task<> CmdTurnEndCoroute(Battle& battle);
  Task<> CmdFallBack(Battle& battle);
  void CmdEnd();

  // Each ends when `chosen` is set or the Cancel button, if it is shown, is pressed; false for Cancel.
  Task<bool> Until(const bool& chosen);
  Task<GRIDXY> PickCell(CellList cells);
  void Hint(const char* key) { screen_.m_text_tips.text = LANG::str(key); }

  WarScreen& screen_;
  l2_ui_map& map_;
  l2_ui_confirm& bar_;
  ui_dynmenu& menu_;
  l2_ui_army* tapped_army_ = nullptr;
  bool map_tapped_ = false;
  Request request_ = Request::kNone;
};

}  // namespace quorvel
