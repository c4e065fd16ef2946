// The player's side of one army command: the tap, the server's menu, the picker and the request.
#include <nlohmann/json.hpp>

#include "battle/rules/formulas.h"
#include "engine/base/engine_log.h"
#include "multiplayer/battle/multiplayer_l2.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {
namespace {

using P = CMDPARAM_KEY;
using Menu = L2MenuKey;
using RangeType = l2_ui_map::RangeType;
constexpr int kRefusalSeconds = 4;
constexpr int kNone = static_cast<int>(L2ARMYCMD::NONE);

int Code(L2ARMYCMD cmd) { return static_cast<int>(cmd); }

}  // namespace

// The code is the row's index, so the rows must keep the order of the command codes: code 3 yields
// "攻擊" with the key L2_CMD_TONGCHANG. A code below 0 or past the last row is logged and labelled
// "err".
std::string L2ArmyCmdToString(int code) {
  // In Chinese the networked battle's own words; elsewhere those of the battle's menu.
  static constexpr std::pair<const char*, const char*> kLabels[] = {
      {"移動", "L2_CMD_YIDONG"},      {"陣型", "L2_CMD_FORMAT"},  {"方向", "L2_CMD_DIR"},
      {"攻擊", "L2_CMD_TONGCHANG"},   {"一騎", "L2_CMD_YIJI"},    {"弓箭", "L2_CMD_GONGSHI"},
      {"一齊", "L2_CMD_YIQI"},        {"突擊", "L2_CMD_TUJI"},    {"火計", "L2_CMD_HUOJI"},
      {"伏兵", "L2_CMD_FUBING"},      {"混亂", "L2_CMD_HUNLUAN"}, {"內訌", "L2_CMD_NEIHONG"},
      {"收拾", "L2_CMD_SHOUSHI"},     {"滅火", "L2_CMD_MIEHUO"},  {"祈雨", "L2_CMD_QIYU"},
      {"天變", "L2_CMD_TIANBIAN"},    {"鼓舞", "L2_CMD_GUWU"},    {"激勵", "L2_CMD_JILI"},
      {"落石", "L2_CMD_LUOSHI"},      {"落砂", "L2_CMD_LUOSHA"},  {"水計", "L2_CMD_SHUIJI"},
      {"占卜", "L2_CMD_ZHANBU"},      {"妖術", "L2_CMD_YAOSU"},   {"幻術", "L2_CMD_HUANSU"},
      {"治療", "L2_CMD_ZHILIAO"},     {"仙術", "L2_CMD_XIANSHU"}, {"速攻", "L2_CMD_SUGONG"},
      {"火箭", "L2_CMD_HUOSHI"},      {"亂射", "L2_CMD_LUANSHE"}, {"奮發", "L2_CMD_FENFA"},
      {"布陣", "L2_CMD_FORMAT_SUPER"}};
  if (code >= 0 && code < static_cast<int>(std::size(kLabels))) {
    return UITextTranslate(kLabels[code].second, kLabels[code].first);
  }
  LogError(Format("no label for command {0}", EnumName(static_cast<L2ARMYCMD>(code))));
  return "err";
}

// --- Taps ---

void MultiplayerL2::OnArmyClick(l2_ui_army& army) {
  LogWarning("click army " + army.DebugName() + " @ " + army.GridXY().ToString());
  SetPointer(army.GridXY(), false);
  if (_controlable && !InCommunicating() && isMyControlableArmy(army)) {
    // Kept in `command_` so that EndOpenCommand and cancelCmdState can stop the routine. It holds
    // a bare pointer, so the army must outlive it.
    command_ = StartRoutine([this, unit = &army] { return LgOnMyArmyClicked(unit); });
    return;
  }
  LogInfo(Format("UN CTRL:op_ctrl:{0},InCom:{1},army.myarmy:{2},acted:{3},moved:{4}", _controlable, InCommunicating(),
                 isMyArmy(army), army.Acted(), army.Moved()));
}

bool MultiplayerL2::isMyControlableArmy(const l2_ui_army& army) const {
  // An army that has acted or moved cannot begin a command. rollbackArmyState builds on this: it
  // clears both marks instead of restoring them.
  return isMyArmy(army) && !army.Acted() && !army.Moved() && army.OnField();
}

void MultiplayerL2::SetPointer(GRIDXY xy, bool movecam) {
  m_l2uimap.SetPointer(xy);
  // Until the map exists, the terrain panel gets NONE in place of a cell's terrain.
  m_l2mpterrian.Show(static_cast<int>(m_l2bmap ? m_l2bmap->GetTerrian(xy) : TERRAIN::NONE), xy);
  if (movecam) m_l2uimap.ScrollingToGrid(xy, false);
}

void MultiplayerL2::OnMapClick(GRIDXY xy, l2_ui_map::Touch touch) {
  if (touch != l2_ui_map::Touch::kTap || !m_roominfo_inited) return;
  m_l2mparmyinfo.Close();
  if (PointerFollowsTaps()) SetPointer(xy, false);
}

// --- One command ---

Task<> MultiplayerL2::LgOnMyArmyClicked(l2_ui_army* army) {
  armed_ = false;
  // Taken before the menu request, so that a later refusal can restore the cell, the formation and
  // the facing.
  storeArmyState(*army);
  const bool offered = co_await LgReqArmyMenu(army);
  if (!offered) co_return CmdEnd();
  ShowMenu(*army);
  // Cleared so that a map tap from before the menu opened does not close it on the first pass of
  // the loop.
  m_l2uimap.Clicked = false;
  while (true) {
    // A menu button wins only if the map was not tapped as well; a tap on the map, or button id 0,
    // ends the command.
    if (m_dynmenu_armymain.Clicked && !m_l2uimap.Clicked && m_dynmenu_armymain.LastBtnId != 0) break;
    if (m_dynmenu_armymain.Clicked || m_l2uimap.Clicked) co_return CmdEnd();
    co_await NextFrame();
  }
  LogInfo("enter on menu");
  // Button ids start at 1 and the codes at 0, so button 1 stands for `menu_codes_[0]`.
  const int code = menu_codes_.at(m_dynmenu_armymain.LastBtnId - 1);
  co_await LgOnMenu(army, code);
  LogInfo("exit on menu");
  CmdEnd();
}

void MultiplayerL2::ShowMenu(const l2_ui_army& army) {
  std::vector<std::string> labels;
  // The buttons follow the order of `menu_codes_`; this is what lets a clicked button be turned
  // back into its code.
  for (const int code : menu_codes_) labels.push_back(L2ArmyCmdToString(code));
  BattleScreen::ShowMenu(labels, army.GridXY());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    m_dynmenu_armymain.m_btns[i]->name = EnumName(static_cast<L2ARMYCMD>(menu_codes_[i]));
  }
}

Task<> MultiplayerL2::AwaitReply() {
  while (!m_rsp_param) co_await NextFrame();
}

// Only one request is tracked at a time. The old answer is cleared before sending, because
// AwaitReply ends as soon as `m_rsp_param` holds a value and would otherwise take the previous
// reply for the new one.
int MultiplayerL2::Request(Pending kind, Json command) {
  m_rsp_err = 0;
  m_rsp_param.reset();
  pending_ = kind;
  pending_seq_ = Send(std::move(command));
  // No reply can come for a command that was not sent, so the answer is filled in here; AwaitReply
  // would wait forever without it.
  if (pending_seq_ == 0) {
    m_rsp_err = -1;  // never sent: a refusal
    m_rsp_param = Json::object();
  }
  SetWaitingRsp(true);
  return pending_seq_;
}

// Forgets the request but leaves `m_rsp_err` and `m_rsp_param` alone, since the callers read them
// afterwards.
void MultiplayerL2::EndRequest() {
  pending_ = Pending::kNone;
  pending_seq_ = 0;
  SetWaitingRsp(false);
}

// Asks for the commands open to the army on the cell where it stands now. OnCmdYidong therefore
// calls it a second time after the move on screen, and the menu of the new cell replaces the first
// one. False means a refusal, which has already been shown to the player.
Task<bool> MultiplayerL2::LgReqArmyMenu(l2_ui_army* army) {
  Request(Pending::kMenu, Json{{"cmd", static_cast<int>(BATTLE_CMD::REQARMYMENU)},
                               {P::ARMYID, army->ArmyId()},
                               {P::XY, army->GridXY().Code()}});
  co_await AwaitReply();
  EndRequest();
  if (m_rsp_err != 0) {
    LogWarning(Format("menu refused: {0} army{1}", m_rsp_err, army->ArmyId()));
    dialogs.m_sysinfo.ShowSysInfo(RefusalWords(m_rsp_err), kRefusalSeconds);
    co_return false;
  }
  // The whole reply is kept, not just the codes: the pickers read their target lists from it
  // later.
  menu_ = *m_rsp_param;
  menu_codes_ = GetMenu(menu_);
  co_return true;
}

// A missing or misshapen list gives no codes, and entries that are not whole numbers are skipped.
// OnCmdYidong takes an empty result as a sign to go straight to the facing.
std::vector<int> MultiplayerL2::GetMenu(const Json& menus) const {
  std::vector<int> codes;
  if (!menus.contains(P::L2MENUARRAY) || !menus[P::L2MENUARRAY].is_array()) return codes;
  for (const Json& code : menus[P::L2MENUARRAY]) {
    if (code.is_number_integer()) codes.push_back(code.get<int>());
  }
  return codes;
}

// Ids that name no army of the battle are left out, so that no target is offered that does not exist.
UnitList MultiplayerL2::GetArmyIdsToL2Army(const char* key) const {
  UnitList armies;
  if (!menu_.contains(key) || !menu_[key].is_array()) return armies;
  for (const Json& id : menu_[key]) {
    l2_ui_army* army = id.is_number_integer() ? GetArmy(id.get<int>()) : nullptr;
    // An army that exists but is not on the field is left out too.
    if (army && army->OnField()) armies.push_back(army);
  }
  return armies;
}

CellList MultiplayerL2::GetGridIdsToGridXY(const char* key) const {
  CellList cells;
  if (!menu_.contains(key) || !menu_[key].is_array()) return cells;
  for (const Json& code : menu_[key]) {
    // An entry that is no whole number becomes code -1; each cell has to pass InMap before it is
    // offered. Unlike SetPointer, this needs the map to exist.
    const GRIDXY cell(code.is_number_integer() ? code.get<int>() : -1);
    if (m_l2bmap->InMap(cell)) cells.push_back(cell);
  }
  return cells;
}

Task<> MultiplayerL2::LgOnMenu(l2_ui_army* army, int code) {
  SoundManager::Instance().PlayEF(EFFECT::BTN);
  // Recorded before the picker opens, since OnCmdYidong checks `m_cmd` before it sends the final
  // facing.
  SetL2Cmd(code);
  m_l2bconfirm.Close();
  m_dynmenu_armymain.Close();
  const GRIDXY own = army->GridXY();
  switch (static_cast<L2ARMYCMD>(code)) {
    case L2ARMYCMD::YIDONG:
      co_await OnCmdYidong(army);
      break;
    case L2ARMYCMD::ZHENXING:
    case L2ARMYCMD::BUZHEN:
      co_await OnCmdFormat(army, code);
      break;
    case L2ARMYCMD::FANGXIANG:
      co_await OnCmdDir(army);
      break;
    // These four attacks may follow a move, so they go through OnCmdMoveFirst, which sends a
    // picked move ahead of the attack. Each takes its targets from its own list in the latest
    // menu.
    case L2ARMYCMD::TONGCHANG:
      co_await OnCmdMoveFirst(army, GetArmyIdsToL2Army(Menu::PARAM_ATTACKLIST), code);
      break;
    case L2ARMYCMD::GONGSHI:
      co_await OnCmdMoveFirst(army, GetArmyIdsToL2Army(Menu::PARAM_ARCHLIST), code);
      break;
    case L2ARMYCMD::TUJI:
      co_await OnCmdMoveFirst(army, GetArmyIdsToL2Army(Menu::PARAM_RUSHLIST), code);
      break;
    case L2ARMYCMD::HUOJIAN:
      co_await OnCmdMoveFirst(army, GetArmyIdsToL2Army(Menu::PARAM_FIREARCHLIST), code);
      break;
    case L2ARMYCMD::YIQI:
    case L2ARMYCMD::FUBING:
    case L2ARMYCMD::HUNLUAN:
    case L2ARMYCMD::NEIHONG:
    case L2ARMYCMD::SHOUSHI:
    case L2ARMYCMD::LUOSHI:
    case L2ARMYCMD::LUOSHA: {
      static constexpr std::pair<L2ARMYCMD, const char*> kLists[] = {
          {L2ARMYCMD::YIQI, Menu::PARAM_TOGGTERLIST},  {L2ARMYCMD::FUBING, Menu::PARAM_HIDELIST},
          {L2ARMYCMD::HUNLUAN, Menu::PARAM_CHAOSLIST}, {L2ARMYCMD::NEIHONG, Menu::PARAM_INNERLIST},
          {L2ARMYCMD::SHOUSHI, Menu::PARAM_UNCHAOS},   {L2ARMYCMD::LUOSHI, Menu::PARAM_ROCKLIST},
          {L2ARMYCMD::LUOSHA, Menu::PARAM_SANDLIST}};
      // The result is used without a check, so each label of this group needs a row in kLists; one
      // without a row would read past the end.
      const char* key =
          std::ranges::find(kLists, static_cast<L2ARMYCMD>(code), &std::pair<L2ARMYCMD, const char*>::first)->second;
      co_await OnCmdGridTarget(army, CellsOf(GetArmyIdsToL2Army(key)), code);
      break;
    }
    case L2ARMYCMD::HUOJI:
      co_await OnCmdGridTarget(army, GetGridIdsToGridXY(Menu::PARAM_FIRELIST), code);
      break;
    case L2ARMYCMD::MIEHUO:
      co_await OnCmdRangeTarget(army, GetGridIdsToGridXY(Menu::PARAM_UNFIRELISY), code, RangeType::Health);
      break;
    case L2ARMYCMD::GUWU:
    case L2ARMYCMD::ZHILIAO:
      // The range commands differ in where their cells come from: distance 1 or 4 around the army,
      // its whole side, a list of the menu, or a computed distance.
      co_await OnCmdRangeTarget(army, m_l2bmap->GetRange(own, 1), code, RangeType::Health);
      break;
    case L2ARMYCMD::FENFA:
      co_await OnCmdRangeTarget(army, m_l2bmap->GetRange(own, 1), code, RangeType::Attack);
      break;
    case L2ARMYCMD::SHUIJI:
    case L2ARMYCMD::HUANSHU:
      co_await OnCmdRangeTarget(army, m_l2bmap->GetRange(own, 4), code, RangeType::Attack);
      break;
    case L2ARMYCMD::JILI:
    case L2ARMYCMD::XIANSHU:
      co_await OnCmdRangeTarget(army, SideCells(*army), code, RangeType::Health);
      break;
    case L2ARMYCMD::YAOSHU:
      co_await OnCmdRangeTarget(army, CellsOf(GetArmyIdsToL2Army(Menu::PARAM_GHOSTLIST)), code, RangeType::Attack);
      break;
    case L2ARMYCMD::LUANSHE:
      co_await OnCmdRangeTarget(army, m_l2bmap->GetRange(own, l2_helper::CalcShecheng(*army)), code, RangeType::Attack);
      break;
    case L2ARMYCMD::ZHANBU:
    case L2ARMYCMD::SUGONG:
      // Needs no target, so the request goes out at once with the army's own cell as the
      // destination.
      co_await LgReqL2ArmyCmd(army, code, own);
      break;
    default:  // a duel, rain, weather and the rest have no picker: nothing is sent
      break;
  }
}

// The source itself is among the cells, unless it is off the field or Hunluan is true for it.
CellList MultiplayerL2::SideCells(const l2_ui_army& source) const {
  CellList cells;
  for (const l2_ui_army* army : order_) {
    if (army->isAttacker() == source.isAttacker() && army->OnField() && !army->Hunluan()) {
      cells.push_back(army->GridXY());
    }
  }
  return cells;
}

Task<bool> MultiplayerL2::LgReqL2ArmyCmd(l2_ui_army* army, int code, GRIDXY dest) {
  // Cell, facing and formation are read from the army as it is on screen. A picker therefore has
  // to set the new facing or formation before it calls this.
  Json command{{"cmd", static_cast<int>(BATTLE_CMD::REQARMYCMD)},
               {P::ARMYID, army->ArmyId()},
               {P::L2CMD, code},
               {P::XY, army->GridXY().Code()},
               {P::DESTXY, dest.Code()},
               {P::DIR, static_cast<int>(army->Dir())},
               {P::FORMAT, army->Zhenxing()}};
  // A move is sent in two ways. Ahead of an attack the army has not acted, so it goes without the
  // mark and as kMove. After the final facing OnCmdYidong has set Acted, so the same code carries
  // the mark and counts as kCommand.
  const bool acted = army->Acted() && (code == Code(L2ARMYCMD::YIDONG) || code == Code(L2ARMYCMD::FANGXIANG));
  if (acted) command[P::ACTED] = true;
  Request(code == Code(L2ARMYCMD::YIDONG) && !acted ? Pending::kMove : Pending::kCommand, std::move(command));
  co_await AwaitReply();
  EndRequest();
  LogInfo(Format("req l2armycmd:{0} with err:{1}", EnumName(static_cast<L2ARMYCMD>(code)), m_rsp_err));
  if (m_rsp_err == 0) co_return true;
  LogWarning(Format("err:{0} army{1}", m_rsp_err, army->ArmyId()));
  // Runs before the notice and also clears the marks for moved and acted that a picker may have
  // set beforehand.
  rollbackArmyState();
  dialogs.m_sysinfo.ShowSysInfo(RefusalWords(m_rsp_err), kRefusalSeconds);
  co_return false;
}

// The state before the command began; a refusal puts all of it back, with a move picked on screen.
void MultiplayerL2::storeArmyState(l2_ui_army& army) {
  m_rollback_army = &army;
  m_rollback_xy = army.GridXY();
  m_rollback_zx = army.Zhenxing();
  m_rollback_dir = army.Dir();
}

void MultiplayerL2::rollbackArmyState() {
  // The snapshot is used up here, so a second rollback of the same command does nothing.
  l2_ui_army* army = std::exchange(m_rollback_army, nullptr);
  if (!army) return;
  LogWarning("rollback army:" + army->DebugName());
  if (army->GridXY() != m_rollback_xy) army->SetGridXY(m_rollback_xy);
  army->SetZhenxing(m_rollback_zx);
  army->SetDir(m_rollback_dir);
  army->SetMoved(false);
  army->SetActed(false);
  SetPointer(m_rollback_xy, false);
}

// Brings the screen back to its state between commands. When PutBack was the way out it runs
// twice, once there and once at the end of LgOnMyArmyClicked, so each step must bear repeating.
void MultiplayerL2::CmdEnd() {
  m_dynmenu_armymain.Close();
  m_l2bconfirm.Close();
  m_l2uimap.Clicked = false;
  m_l2uimap.CloseRange();
  m_l2uimap.CloseAttackInd();
  m_uidir_select.Close();
  m_uizhenxing.Close();
  m_l2uimap.EnableArmyTouch(true);
  if (m_rollback_army) m_rollback_army->SetMoved(false);
  cleanRollbackState();
  armed_ = true;
  SetL2Cmd(kNone);
  m_l2uimap.Scrollable = true;
}

// At a change of turn nothing that is open may go on: the army goes back to where it stood, and a late reply finds
// no request.
void MultiplayerL2::EndOpenCommand() {
  const bool open = command_.Running() || m_cmd != kNone;
  if (!open) return;
  // The routine is stopped first so that it cannot go on with an army that is being put back. The
  // rollback precedes CmdEnd, which clears the snapshot.
  command_.Stop();
  rollbackArmyState();
  CmdEnd();
}

void MultiplayerL2::cancelCmdState() {
  // Read before the stop, after which the routine no longer counts as running.
  const bool open = command_.Running() || m_cmd != kNone;
  command_.Stop();
  if (turn_end_.Running()) dialogs.m_confirm.Close();
  turn_end_.Stop();
  rollbackArmyState();
  // Resets the awaited number to 0 and ends the waiting, since the stopped routine can no longer
  // do so itself.
  EndRequest();
  if (std::exchange(late_, false)) dialogs.m_sysinfo.CloseSysInfo();
  if (open) CmdEnd();
}

// --- The pickers ---

Task<> MultiplayerL2::OnCmdYidong(l2_ui_army* source) {
  // Picks a cell, moves the army there on screen and asks for the menu of that cell. No move
  // command is sent yet: it goes out either ahead of a following attack or with the final facing,
  // so until then the player can still take the move back.
  m_l2uimap.ShowRange(GetGridIdsToGridXY(Menu::PARAM_MOVERANGE), RangeType::Move);
  m_l2uimap.EnableArmyTouch(false);  // a cell under an army must take the tap
  // PutBack uses this cell and facing, which are kept apart from the snapshot that serves
  // refusals.
  m_prev_gridxy = source->GridXY();
  m_prev_dir = source->Dir();
  m_l2bconfirm.Open(false, true);
  while (!m_l2bconfirm.OnBackClicked && !m_l2uimap.OnGridClicked) co_await NextFrame();
  // Leaves the range open and the armies untouchable; the caller's CmdEnd undoes both.
  if (m_l2bconfirm.OnBackClicked) co_return;
  m_l2uimap.EnableArmyTouch(true);
  SoundManager::Instance().PlayEF(EFFECT::BTN);
  const GRIDXY dest = m_l2uimap.SelectedGridXY;
  m_l2bconfirm.Close();
  SetPointer(dest, false);
  m_l2uimap.CloseRange();
  co_await DoMoveInternal(source, dest);

  const bool offered = co_await LgReqArmyMenu(source);
  if (!offered) co_return PutBack(*source);
  if (!menu_codes_.empty()) {
    ShowMenu(*source);
    m_l2bconfirm.OpenHalt();
    while (!m_l2bconfirm.OnBackClicked && !m_dynmenu_armymain.Clicked) co_await NextFrame();
    if (!m_l2bconfirm.OnBackClicked) {
      // This mark is what makes OnCmdMoveFirst send the move before the attack. It holds only
      // while the chosen command runs.
      source->SetMoved(true);
      co_await LgOnMenu(source, menu_codes_.at(m_dynmenu_armymain.LastBtnId - 1));
      source->SetMoved(false);
      // An army that is not marked as acted by now, for example because the player went back,
      // returns to its first cell.
      if (!source->Acted()) PutBack(*source);
      co_return;
    }
  }

  // The facing ends the army's turn; Take back takes the move back.
  m_dynmenu_armymain.Close();
  // Reached when the second menu was empty or was left with Back.
  m_l2bconfirm.OpenTakeBack();
  OpenFacingPicker(source->GridXY());
  m_l2uimap.Scrollable = false;
  while (!m_l2bconfirm.OnBackClicked && !m_uidir_select.OnDirSelected) co_await NextFrame();
  source->SetMoved(false);
  m_l2bconfirm.Close();
  m_l2uimap.CloseRange();
  m_uidir_select.Close();
  // The answer is read after the pickers are closed, so their Close must not reset it.
  if (m_l2bconfirm.OnBackClicked) co_return PutBack(*source);
  source->SetDir(m_uidir_select.SelectedDir);
  SetPointer(source->GridXY(), false);
  // Set before the request, because LgReqL2ArmyCmd reads it to mark the command as acted. A
  // refusal clears it again.
  source->SetActed(true);
  if (m_cmd == Code(L2ARMYCMD::YIDONG)) co_await LgReqL2ArmyCmd(source, m_cmd, source->GridXY());
}

// Undoes a move that exists only on screen, then ends the command.
void MultiplayerL2::PutBack(l2_ui_army& source) {
  if (source.GridXY() != m_prev_gridxy) source.SetGridXY(m_prev_gridxy);
  source.SetDir(m_prev_dir);
  SetPointer(m_prev_gridxy, false);
  CmdEnd();
}

// A refused move ends the picker, with the army back where it stood.
Task<> MultiplayerL2::OnCmdMoveFirst(l2_ui_army* source, UnitList target, int cmd) {
  // True only when the attack was chosen from the menu after a move. An attack from the first menu
  // skips this and sends a single request.
  if (source->Moved()) {
    const bool moved = co_await LgReqL2ArmyCmd(source, Code(L2ARMYCMD::YIDONG), source->GridXY());
    if (!moved) co_return;
  }
  co_await OnCmdGridTarget(source, CellsOf(target), cmd);
}

// The army is marked as having acted only when the server took the command.
Task<> MultiplayerL2::OnCmdGridTarget(l2_ui_army* source, CellList target, int cmd) {
  armed_ = false;
  ShowAttackInd(target);
  m_l2bconfirm.Open(false, true);
  while (!m_l2bconfirm.OnBackClicked && !m_l2uimap.AttackIndClicked) co_await NextFrame();
  if (m_l2bconfirm.OnBackClicked) co_return;
  m_l2bconfirm.Close();
  m_l2uimap.CloseAttackInd();
  // The destination is the cell of the tapped target, not an army id.
  const bool accepted = co_await LgReqL2ArmyCmd(source, cmd, m_l2uimap.AttackIndGrid);
  if (accepted) source->SetActed(true);
}

// The cells are only displayed: the player confirms or goes back, and the request carries the
// army's own cell as its destination.
Task<> MultiplayerL2::OnCmdRangeTarget(l2_ui_army* source, CellList cells, int cmd, l2_ui_map::RangeType rt) {
  armed_ = false;
  m_l2uimap.ShowRange(cells, rt);
  m_l2bconfirm.Open(true, true);
  while (!m_l2bconfirm.OnBackClicked && !m_l2bconfirm.OnOkClicked) co_await NextFrame();
  if (m_l2bconfirm.OnBackClicked) co_return;
  m_l2uimap.CloseRange();
  const bool accepted = co_await LgReqL2ArmyCmd(source, cmd, source->GridXY());
  if (accepted) source->SetActed(true);
}

Task<> MultiplayerL2::OnCmdDir(l2_ui_army* source) {
  OpenFacingPicker(source->GridXY());
  m_l2bconfirm.Open(false, true);
  while (!m_l2bconfirm.OnBackClicked && !m_uidir_select.OnDirSelected) co_await NextFrame();
  m_uidir_select.Close();
  m_l2bconfirm.Close();
  if (m_l2bconfirm.OnBackClicked) co_return;
  // Set before sending, because the request reads the facing from the army; a refusal restores the
  // old one. Acted stays unset, so the command goes without that mark.
  source->SetDir(m_uidir_select.SelectedDir);
  co_await LgReqL2ArmyCmd(source, Code(L2ARMYCMD::FANGXIANG), source->GridXY());
}

// The after-move change of formation is acted; the ordinary one is not.
Task<> MultiplayerL2::OnCmdFormat(l2_ui_army* source, int cmd) {
  m_uizhenxing.Open(source->Hero());
  // A picker that is closed from elsewhere also ends the wait, and without OnOkClicked it counts
  // as cancelled.
  while (!m_uizhenxing.OnOkClicked && !m_uizhenxing.OnCancelClicked && m_uizhenxing.ActiveSelf()) {
    co_await NextFrame();
  }
  m_uizhenxing.Close();
  if (!m_uizhenxing.OnOkClicked) co_return;
  source->SetZhenxing(m_uizhenxing.m_zhenxing);
  const bool accepted = co_await LgReqL2ArmyCmd(source, cmd, source->GridXY());
  if (accepted && cmd == Code(L2ARMYCMD::BUZHEN)) source->SetActed(true);
}

void MultiplayerL2::ShowAttackInd(const CellList& cells) {
  LogInfo(Format("attack idn size ={0}", cells.size()));
  // With no targets, any indicator still open is closed, and in OnCmdGridTarget Back is then the
  // way out.
  cells.empty() ? m_l2uimap.CloseAttackInd() : m_l2uimap.ShowAttackInd(cells);
}

}  // namespace quorvel
