/*
 * Turns what people do on the screen into orders, one command per call of GiveOrders. AwaitChoice
 * watches each frame for the notes left by taps and buttons, and OnMenu sends the chosen entry
 * down the path its aim calls for, which builds an Order for Execute or backs out. Nearly all
 * waiting on the map goes through Until, which also knows about cancelling. Some of the pickers
 * also answer questions the rules ask through the Commander interface.
 */
#include "battle/scene/player.h"

#include "battle/rules/retreat.h"
#include "ui/toolkit/tables.h"

namespace quorvel {

using RangeType = l2_ui_map::RangeType;

Player::Player(WarScreen& screen)
    : screen_(screen), map_(screen.m_l2uimap), bar_(screen.m_l2bconfirm), menu_(screen.m_dynmenu_armymain) {
  // The buttons only leave a request; AwaitChoice sees it on its next frame.
  const auto ask = [this](Request request) { return WithSound([this, request] { request_ = request; }); };
  AddIconButton(screen.m_l2uisys, "open_help", "help", WithSound([this] { screen_.m_uihelper.Open(); }));
  AddButton(screen.m_l2uisys, "retreat", LANG::str("UI_RETREAT"), ask(Request::kRetreat));
  AddMainButton(screen.m_l2uisys, "end_turn", LANG::str("UI_END_TURN"), ask(Request::kEndTurn));
}

Task<> Player::GiveOrders(Battle& battle) {
  const Choice choice = co_await AwaitChoice(battle);
  // Without an army a button was pressed, and as the wait ends on nothing else, a request other
  // than the end of the turn is a retreat.
  if (choice.army) {
    co_await OnMenu(battle, *choice.army, choice.entry);
  } else if (request_ == Request::kEndTurn) {
    co_await CmdTurnEndCoroute(battle);
  } else {
    co_await CmdFallBack(battle);
  }
  CmdEnd();
}

Task<Player::Choice> Player::AwaitChoice(Battle& battle) {
  // Clears what was left from the last command or tapped while others moved, which would otherwise
  // count as a choice at once.
  tapped_army_ = nullptr;
  map_tapped_ = menu_.Clicked = false;
  request_ = Request::kNone;
  map_.Scrollable = true;
  // Choosing() reports whether these buttons are shown, so they must be hidden again when the
  // choice is made.
  screen_.m_l2uisys.SetActive(true);
  Hint("UI_HINT_SELECT");

  Choice choice;
  ArmyMenu offered;
  while (request_ == Request::kNone && !menu_.Clicked) {
    // The exchange comes first so that the map tap is used up even when an army was tapped as
    // well.
    if (std::exchange(map_tapped_, false) || tapped_army_) {
      menu_.Close();
      Hint("UI_HINT_SELECT");
    }
    if (l2_ui_army* army = std::exchange(tapped_army_, nullptr)) {
      PlayEffect(EFFECT::BTN);
      map_.SetPointer(army->GridXY());
      // The army and its menu are stored together, so a click is looked up in the list that was
      // shown. An army that takes no orders only gets the pointer, and the old menu is already
      // closed.
      if (TakesOrders(battle, *army)) ShowMenu(*(choice.army = army), offered = MenuOf(battle, *army));
    }
    co_await NextFrame();
  }
  menu_.Close();
  screen_.m_l2uisys.SetActive(false);
  screen_.m_text_tips.text.clear();
  // A menu may have been open when the button was pressed, so choice can still hold an army. An
  // empty Choice keeps GiveOrders from taking it for a menu command.
  if (!menu_.Clicked) co_return Choice{};
  // Button numbers start at 1: the first button means entries[0].
  choice.entry = offered.entries[menu_.LastBtnId - 1];
  co_return choice;
}

void Player::ShowMenu(const l2_ui_army& army, const ArmyMenu& menu) {
  std::vector<std::string> labels;
  for (const MenuEntry& entry : menu.entries) labels.push_back(LANG::str(entry.label));
  screen_.ShowMenu(labels, army.GridXY());
  for (std::size_t i = 0; i < labels.size(); ++i) menu_.m_btns[i]->name = EnumName(menu.entries[i].Cmd());
  screen_.m_text_tips.text = LANG::format("UI_HINT_ORDER", army.ToColorStr(), army.Shibing(), army.Qili());
}

Task<> Player::OnMenu(Battle& battle, l2_ui_army& army, MenuEntry entry) {
  PlayEffect(EFFECT::BTN);
  bar_.Close();
  screen_.m_l2uibattleinfo.ShowArmyInfo(nullptr);
  switch (entry.info->aim) {
    case Aim::kDestination:
      return OnCmdYidongInternal(battle, army);
    case Aim::kFormation:
      return CmdZhenxingInternal(battle, army);
    case Aim::kFacing:
      return StopAndFace(battle, army);
    default:
      // OnMenu is no coroutine, so its parameters do not last while the returned task waits. The
      // entry is therefore handed over by value.
      return AimAndExecute(battle, army, std::move(entry));
  }
}

// Takes a reference because the flag changes during the wait; a copy would never be seen to
// change.
Task<bool> Player::Until(const bool& chosen) {
  // Read once, so the bar must be opened before the wait begins. With no bar only the choice
  // itself can end it.
  const bool cancellable = bar_.ActiveSelf();
  const auto cancelled = [&] { return cancellable && bar_.OnBackClicked; };
  while (!chosen && !cancelled()) co_await NextFrame();
  bar_.Close();
  screen_.m_text_tips.text.clear();
  // Cancel wins if both came in the same frame. The flag is read after the bar is closed, so Close
  // has to leave it as it was.
  co_return !cancelled();
}

Task<GRIDXY> Player::PickCell(CellList cells) {
  ui_msgbox& prompt = screen_.dialogs.m_msgbox;
  map_.Scrollable = true;
  map_.ShowRange(cells, RangeType::Move);
  map_.EnableArmyTouch(false);
  if (prompt.Beside()) screen_.PlaceClearOfArmies(prompt);  // clear of the cells too, now that they are shown
  const bool picked = co_await Until(map_.OnGridClicked);
  if (prompt.Beside()) prompt.Close();
  map_.EnableArmyTouch(true);
  map_.CloseRange();
  if (picked) PlayEffect(EFFECT::BTN);
  // A cancelled pick gives GRIDXY::Invalid, which callers have to expect.
  co_return picked ? map_.SelectedGridXY : GRIDXY::Invalid;
}

Task<> Player::OnCmdYidongInternal(Battle& battle, l2_ui_army& army) {
  bar_.Open(false, true);
  Hint("UI_HINT_MOVE");
  Order move{L2ARMYCMD::YIDONG};
  // A cancelled pick goes on to Execute as an invalid target, and the command ends below if
  // Execute reports no move.
  move.target = co_await PickCell(GetMoveRange(battle, army, army.GridXY(), /*check_stay=*/true));
  const bool moved = co_await Execute(battle, army, move);
  if (!moved) co_return;

  const ArmyMenu follow_up = MenuOf(battle, army);
  bool acts = false;
  if (!follow_up.entries.empty()) {
    ShowMenu(army, follow_up);
    bar_.OpenHalt();
    Hint("UI_HINT_FOLLOW_UP");
    // The bar is open, so false here means to halt on this cell. That leads to choosing a facing,
    // as an empty menu does, and not back to the start of the move.
    acts = co_await Until(menu_.Clicked);
    menu_.Close();
  }
  if (!acts) co_return co_await StopAndFace(battle, army);
  // The move has to be settled before the follow-up order starts, and that may leave the army
  // unable to give it.
  const bool still_able = co_await Arrive(battle);
  if (still_able) co_await OnMenu(battle, army, follow_up.entries[menu_.LastBtnId - 1]);
}

// After a move this ends the army's turn, and Take back takes the move back.
Task<> Player::StopAndFace(Battle& battle, l2_ui_army& army) {
  if (battle.open_move) bar_.OpenTakeBack();
  Hint(battle.open_move ? "UI_HINT_HALT" : "UI_HINT_FACING");
  Order order{L2ARMYCMD::FANGXIANG};
  order.dir = co_await ChooseFacing(army);
  // ChooseFacing returns a direction even when cancelled, so only the picker's flag tells whether
  // one was chosen.
  if (!screen_.m_uidir_select.OnDirSelected) co_return co_await CancelCommand(battle, CancelledAt::kFacing);
  co_await Execute(battle, army, order);
}

Task<DIR> Player::ChooseFacing(const l2_ui_army& army) {
  l2_ui_dir_select& picker = screen_.m_uidir_select;
  // Keeps the map from sliding away under the picker. AwaitChoice and PickCell allow scrolling
  // again.
  map_.Scrollable = false;
  screen_.OpenFacingPicker(army.GridXY());
  co_await Until(picker.OnDirSelected);
  picker.Close();
  co_return picker.SelectedDir;
}

Task<std::optional<int>> Player::PickFormation(const l2_ui_army& army) {
  screen_.m_uizhenxing.Open(army.Hero());
  co_return co_await screen_.m_uizhenxing.Choice();
}

Task<int> Player::ChooseFormation(const l2_ui_army& army) {
  const std::optional<int> formation = co_await PickFormation(army);
  // The rules need an answer, so backing out keeps the present formation. The menu command uses
  // PickFormation itself to be able to cancel.
  co_return formation.value_or(army.Zhenxing());
}

// The picker's own answer decides, not its flags, which a quick second opening would already have reset.
Task<> Player::CmdZhenxingInternal(Battle& battle, l2_ui_army& army) {
  const std::optional<int> formation = co_await PickFormation(army);
  if (!formation) co_return co_await CancelCommand(battle, CancelledAt::kFormation);
  Order order{L2ARMYCMD::ZHENXING};
  order.formation = *formation;
  co_await Execute(battle, army, order);
}

Task<> Player::AimAndExecute(Battle& battle, l2_ui_army& army, MenuEntry entry) {
  const Aim aim = entry.info->aim;
  const bool targeted = aim == Aim::kTarget;
  Hint(targeted ? "UI_HINT_TARGET" : "UI_HINT_CONFIRM");
  // Replaces the general hint when the entry has a text of its own, with the army's Qili put after
  // it.
  if (entry.info->tips) screen_.m_text_tips.text = LANG::str(entry.info->tips) + std::to_string(army.Qili());
  if (targeted) {
    map_.ShowAttackInd(entry.cells);
  } else if (aim != Aim::kConfirm) {
    map_.ShowRange(entry.cells, aim == Aim::kHostileArea ? RangeType::Attack : RangeType::Health);
  }
  // Touching a target's indicator is already the confirmation, so OK is offered only for the other
  // aims. Opening the bar before Until is what makes the wait cancellable.
  bar_.Open(!targeted, true);
  const bool confirmed = co_await Until(targeted ? map_.AttackIndClicked : bar_.OnOkClicked);
  // Copies the chosen cell before the indicators are closed.
  const Order order{entry.Cmd(), map_.AttackIndGrid};
  map_.CloseAttackInd();
  map_.CloseRange();
  if (!confirmed) co_return co_await CancelCommand(battle, CancelledAt::kTarget);
  co_await Execute(battle, army, order);
}

Task<WEATHER> Player::ChooseWeather() {
  std::vector<std::string> labels;
  for (const char* key : {"WTH_FINE", "WTH_CLOUD", "WTH_RAIN", "WTH_HVY_RAIN"}) labels.push_back(LANG::str(key));
  screen_.ShowMenu(labels, {0, 0});
  co_await Until(menu_.Clicked);
  // The button number is used as the weather itself: the third button, rain, gives WEATHER{3}. The
  // labels must therefore stay in the order of the enum.
  co_return WEATHER{menu_.LastBtnId};
}

Task<> Player::CmdTurnEndCoroute(Battle& battle) {
  const bool sure = co_await screen_.dialogs.m_confirm.Open(LANG::str("CFM_SURE_TO_END_TURN"));
  if (sure) co_await EndTurn(battle);
}

Task<> Player::CmdFallBack(Battle& battle) {
  const std::vector<DataCity*> cities = RetreatCities(battle);
  // Asked first, so without any city the retreat stops here, whoever would leave.
  if (cities.empty()) co_return co_await screen_.dialogs.m_sysinfo.Open(LANG::str("TIPS_NO_CITY_TO_FALLBACK"), 2);

  ui_listv3& table = screen_.m_listv3;
  const UnitList candidates = RetreatCandidates(battle);
  ArmyList records;
  // The records keep the order of the candidates, so a row of the table is also an index into
  // them: rows 0 and 2 mean candidates[0] and candidates[2].
  for (const l2_ui_army* army : candidates) records.push_back(&army->Record());
  table.Show(Listv3Helper::FromL2Armylist(records), 1, static_cast<int>(records.size()));
  table.SetTitle(LANG::str("UI_WHO_RETREATS"));
  const auto picked = co_await table.Choice();
  if (!picked) co_return;
  UnitList leaving;
  for (const int row : *picked) leaving.push_back(candidates[row]);

  // Stays null when those leaving need no refuge.
  DataCity* refuge = nullptr;
  if (NeedsRefuge(battle, leaving)) {
    table.Show(Listv3Helper::FromCitylist(cities), 1, 1);
    table.SetTitle(LANG::str("UI_RETREAT_WHERE"));
    const auto city = co_await table.Choice();
    // Backing out here drops the whole retreat; until Retreat is called nothing has been changed.
    if (!city) co_return;
    refuge = cities[city->front()];
  }
  co_await Retreat(battle, leaving, refuge);
}

void Player::CmdEnd() {
  screen_.m_text_tips.text.clear();
  screen_.m_uihelper.Close();
}

}  // namespace quorvel
