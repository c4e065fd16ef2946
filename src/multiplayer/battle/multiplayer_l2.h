#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "multiplayer/battle/battle_link.h"
#include "multiplayer/battle/widgets.h"
#include "multiplayer/battle_room.h"
#include "multiplayer/wire/records.h"

namespace quorvel {

// The networked battle ("multiplayl2"). The room server decides everything: the scene asks for an army's menu,
// sends one command at a time and plays back, one push after the other, what the server reports. It runs none of
// the battle's rules, only its grid, units and views.
class MultiplayerL2 : public BattleScreen {
 public:
  static constexpr const char* kScene = "multiplayl2";
  static constexpr const char* kLobby = "multiplayl1";
  static constexpr const char* kStart = "startscene";

  // Makes the connection of a new battle; the game sets it to the lobby's. Without it the battle leaves at once.
  // The room to enter is `BattleRoom::RoomId`, which the lobby sets before it loads the scene.
  static inline std::function<std::unique_ptr<BattleLink>()> MakeLink;
  // Null outside the scene.
  static MultiplayerL2* Instance() { return m_instance; }

  MultiplayerL2();
  ~MultiplayerL2() override;

  // --- The connection and the room (controller) ---

  void OnData(const Json& message);
  void OnReply(int request, int rc, const Json& payload);
  // A request without a reply in time: the server may still carry it out, so nothing is taken back meanwhile.
  void OnLate(int request);
  void OnErr(int code, const std::string& text);
  // A refused menu or command, in the player's words.
  static std::string RefusalWords(int err);
  l2_ui_army* GetArmy(int armyid) const;
  bool Controlable() const { return _controlable && !InCommunicating(); }
  bool InCommunicating() const { return m_WaitingRsp || m_curaction.has_value(); }
  int L2Cmd() const { return m_cmd; }
  bool RoomInfoInited() const { return m_roominfo_inited; }
  int CurPlayerId() const { return m_curplayerid; }
  // A tap on an army has started a command that has not ended yet.
  bool CommandOpen() const { return command_.Running(); }
  // How many runs of the playback have ended, each when the queue ran empty.
  int Playbacks() const { return playbacks_; }
  bool isMyArmy(const l2_ui_army& army) const;
  // In the order of the room information.
  const std::vector<l2_ui_army*>& Armies() const { return order_; }
  const PlayerMap& Players() const { return m_players; }
  l2_battle_map* Grid() const { return m_l2bmap.get(); }
  // The report of the end, as the field shows it; `win` is the server's word for this player.
  BattleSummary Summary(bool win) const;

  // --- Widgets of this scene ---

  l2_ui_MP_info& m_l2mpinfo;
  ui_mp_armyinfo& m_l2mparmyinfo;
  ui_mp_terrian& m_l2mpterrian;
  Text& m_l2Online;
  ui_mp_detail& m_l2mpdetail;
  ui_mp_battlers& m_l2mpbattlers;
  ui_status& m_l2status;
  ui_bottom_info m_l2bottominfo;
  Button &m_btn_detail, &m_btn_quit, &m_btn_turnend;

 private:
  static inline MultiplayerL2* m_instance = nullptr;

  // A move sent ahead of an attack stays provisional until the attack.
  enum class Pending { kNone, kMenu, kMove, kCommand };

  void Start() override;
  void SetControlable(bool controlable);
  void SetL2Cmd(int cmd);
  void SetWaitingRsp(bool waiting);
  void RefreshButtons();
  int Send(Json command);
  void DoExitScene();
  void CmdExitScene();
  // Says why the room cannot be reached and asks whether to connect again, which opens the battle anew, or to leave.
  Task<> ConnectionLost(std::string why);
  // The room is gone, most likely with the server: says so and goes back to the lobby.
  Task<> RoomGone();

  // The room information and the battle's course.
  void ReqRoomInfo();
  void RspRoomInfo(const Json& payload);
  void applyTurnInfo(const Json& turn);
  void applyMapInfo(const Json& map);
  void applyArmyInfo(const Json& armys, bool init);
  void ApplyArmy(l2_ui_army& unit, const WireArmy& record);
  l2_ui_army* CreateL2Army(DataHero& officer, DataMultiPlayer& player);
  void UpdateGameInfo();
  Task<> LgTurnChange(int cur_uid, bool init);
  Task<> ReqTurnEnd();
  void OnUserOnline(const Json& payload);
  Task<> ReqQuitRoom();
  void OnArmyTouchState(l2_ui_army& army, bool pressed);

  // Playback of the pushes.
  void PushAndPlayActions(Json payload);
  Task<> PlayActions();
  Task<> PlayAction(Json action);
  Task<> DoAtomAction(Json atoms);
  Task<> PlayAtom(Json atom);
  Task<> DoMoveInternal(l2_ui_army* unit, GRIDXY dest);
  Task<> Effect(SkillEffect effect, GRIDXY cell, std::optional<BATTLE_EFFECT> sound);
  Task<> OnNewDayV2(Json payload);
  Task<> OnTurnChange(int curplayerid);
  Task<> LgGameOver(bool win);

  // Choosing an army and sending its command.
  void OnArmyClick(l2_ui_army& army);
  bool isMyControlableArmy(const l2_ui_army& army) const;
  void SetPointer(GRIDXY xy, bool movecam);
  void OnMapClick(GRIDXY xy, l2_ui_map::Touch touch);
  Task<> LgOnMyArmyClicked(l2_ui_army* army);
  Task<bool> LgReqArmyMenu(l2_ui_army* army);
  std::vector<int> GetMenu(const Json& menus) const;
  // The armies or cells of a list of the last menu.
  UnitList GetArmyIdsToL2Army(const char* key) const;
  CellList GetGridIdsToGridXY(const char* key) const;
  void ShowMenu(const l2_ui_army& army);
  Task<> LgOnMenu(l2_ui_army* army, int code);
  // True when the server took the command.
  Task<bool> LgReqL2ArmyCmd(l2_ui_army* army, int code, GRIDXY dest);
  int Request(Pending kind, Json command);
  void EndRequest();
  Task<> AwaitReply();
  void storeArmyState(l2_ui_army& army);
  void rollbackArmyState();
  void cleanRollbackState() { m_rollback_army = nullptr; }
  void CmdEnd();
  void cancelCmdState();
  // Ends the command whose menu, range or picker is open, and puts its army back, as when the turn ends.
  void EndOpenCommand();
  void ShowAttackInd(const CellList& cells);

  // The pickers.
  Task<> OnCmdYidong(l2_ui_army* source);
  void PutBack(l2_ui_army& source);
  Task<> OnCmdGridTarget(l2_ui_army* source, CellList target, int cmd);
  Task<> OnCmdRangeTarget(l2_ui_army* source, CellList cells, int cmd, l2_ui_map::RangeType rt);
  Task<> OnCmdMoveFirst(l2_ui_army* source, UnitList target, int cmd);
  Task<> OnCmdDir(l2_ui_army* source);
  Task<> OnCmdFormat(l2_ui_army* source, int cmd);
  CellList SideCells(const l2_ui_army& source) const;

  std::unique_ptr<BattleLink> link_;
  std::shared_ptr<DataStory> story_;
  std::unique_ptr<l2_battle_map> m_l2bmap;
  int m_maxday = 0, m_daysremian = 0, m_maxturntime = 0, m_turntimeremain = 0;
  std::map<int, std::unique_ptr<DataArmy>> m_armys;
  PlayerMap m_players;
  std::map<int, std::unique_ptr<l2_ui_army>> m_l2armys;
  std::vector<l2_ui_army*> order_;
  std::map<int, int> first_soldiers_;  // each army's soldiers and wounded when the battle was first shown
  int m_cmd = static_cast<int>(L2ARMYCMD::NONE);
  int m_curplayerid = 0;
  bool m_roominfo_inited = false;
  int room_seq_ = 0;
  bool lost_ = false;  // the question of a lost connection is asked
  bool late_ = false;  // the request in flight had no reply in time
  bool m_WaitingRsp = false;
  Pending pending_ = Pending::kNone;
  int pending_seq_ = 0;
  bool armed_ = true;  // taps on armies start commands
  std::deque<Json> m_actions;
  std::optional<Json> m_curaction;
  std::optional<Json> m_rsp_param;
  Json menu_;  // the last menu reply
  std::vector<int> menu_codes_;
  int m_rsp_err = 0;
  l2_ui_army* m_rollback_army = nullptr;
  GRIDXY m_rollback_xy;
  int m_rollback_zx = 0;
  DIR m_rollback_dir = DIR::DOWN;
  bool _controlable = false;
  GRIDXY m_prev_gridxy;
  DIR m_prev_dir = DIR::DOWN;
  TaskHandle command_, turn_end_, playback_;
  int playbacks_ = 0;
};

// The menu label of a command, a fixed text; "err" for a code that has none.
std::string L2ArmyCmdToString(int code);

}  // namespace quorvel
