/*
 * Runs the connection, the room information and the turns of a networked battle. `Start` ties the
 * link's callbacks to this object and asks for the room; the reply builds the grid, the players
 * and the armies once, in that order, and only then are the server's pushes let through. A reply
 * is matched by number to `room_seq_` or `pending_seq_`, where 0 means that nothing is awaited.
 * Battle pushes go to the playback, while a player's presence is shown at once. The setters for
 * turn, command and waiting state refresh the buttons, which depend on all three. `lost_` lets one
 * ending dialog through.
 */
#include "multiplayer/battle/multiplayer_l2.h"

#include <ctime>

#include "core/services/misc.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "multiplayer/client.h"
#include "multiplayer/wire/envelope.h"
#include "multiplayer/wire/records.h"

namespace quorvel {
namespace {

constexpr int kFrameRate = 30;
constexpr int kStoryId = 2;
constexpr float kBannerSeconds = 2, kOnlineSeconds = 5;
using P = CMDPARAM_KEY;

// `tm_mon` counts from 0, so January gives 0 + 1 = 1.
int LocalMonth() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mon + 1;
}

// The entry when it is an object or a list, else an empty value of that kind.
Json Member(const Json& object, const char* key, bool list) {
  // An entry of the wrong kind counts as missing, so callers can loop over the result or read from
  // it without checks. It is returned by value and stays valid after the message is gone.
  if (object.is_object()) {
    const auto found = object.find(key);
    if (found != object.end() && (list ? found->is_array() : found->is_object())) return *found;
  }
  return list ? Json::array() : Json::object();
}

// Initializes the store only when nothing has done so yet, then selects the story. `ActiveStory`
// runs only if the selection succeeded.
bool ReadStory() {
  if (!Datacenter::Initialized()) {
    Datacenter::Initialize();
    Datacenter::Instance().RetrieveGlobal();
  }
  Datacenter& store = Datacenter::Instance();
  return store.SelectStory(kStoryId, true) && store.ActiveStory(true);
}

}  // namespace

MultiplayerL2::MultiplayerL2()
    : m_l2mpinfo(hud.Add<l2_ui_MP_info>("info")),
      m_l2mparmyinfo(field.Add<ui_mp_armyinfo>("army_board")),
      m_l2mpterrian(field.Add<ui_mp_terrian>("terrain_board")),
      m_l2Online(AddText(field, "online", "", theme::kOutlined, kCentre)),
      m_l2mpdetail(overlays.Add<ui_mp_detail>("players")),
      m_l2mpbattlers(overlays.Add<ui_mp_battlers>("result")),
      m_l2status(overlays.Add<ui_status>("status")),
      m_l2bottominfo(m_text_tips),
      m_btn_detail(AddIconButton(m_l2uisys, "details", "window", WithSound([this] {
                                   const auto current = m_players.find(m_curplayerid);
                                   // Before the room information arrives the current id is 0 and
                                   // matches no player, so the window opens with an empty name.
                                   m_l2mpdetail.Show(m_players,
                                                     current == m_players.end() ? "" : current->second->m_nickname);
                                 }))),
      m_btn_quit(AddButton(m_l2uisys, "quit", LANG::str("UI_LEAVE_BATTLE"), WithSound([this] { DoExitScene(); }))),
      m_btn_turnend(AddMainButton(m_l2uisys, "end_turn", LANG::str("UI_END_TURN"), WithSound([this] {
                                    // `Controlable` is false during a request or a playback. The
                                    // check on `turn_end_` keeps a second tap from starting a
                                    // second question while the first is open.
                                    if (Controlable() && !turn_end_.Running()) {
                                      turn_end_ = StartRoutine([this] { return ReqTurnEnd(); });
                                    }
                                  }))) {
  m_instance = this;
  m_l2Online.DockTop(theme::kLine, {0, theme::kGap});
  m_l2Online.SetActive(false);
  dialogs.BringToFront();
  // A failure is only logged here, because leaving is the task of `Start`, which checks `story_`
  // for null.
  if (!ReadStory()) LogError("multiplayer: story 2 cannot be played");
  story_ = Datacenter::Instance().CurStory;
}

MultiplayerL2::~MultiplayerL2() {
  m_instance = nullptr;
  // The callbacks capture `this`, so they are cleared before the object they point to goes away.
  if (link_)
    link_->on_message = nullptr, link_->on_reply = nullptr, link_->on_error = nullptr, link_->on_late = nullptr;
  // The map was handed references to armies that `m_l2armys` owns, so it must let go of them
  // before the members are destroyed.
  m_l2uimap.RemoveArmies();
}

void MultiplayerL2::Start() {
  Stage::Current().target_frame_rate = kFrameRate;
  m_l2uimap.Scrollable = true;
  m_l2uimap.OnGridClick = [this](GRIDXY cell, l2_ui_map::Touch touch) { OnMapClick(cell, touch); };
  m_l2uimap.OnArmyClick = [this](l2_ui_army& army) {
    if (armed_) OnArmyClick(army);
  };
  m_l2uimap.OnArmyTouchState = [this](l2_ui_army& army, bool pressed) { OnArmyTouchState(army, pressed); };
  m_l2bottominfo.Show("");
  m_l2uisys.SetActive(true);
  RefreshButtons();
  m_l2status.Show(LANG::str("NET_JOINING"));
  if (MakeLink) link_ = MakeLink();
  // `RspRoomInfo` uses `story_` without a check, so the battle must not go on without one.
  if (!link_ || !story_) {
    LogWarning("multiplayer: no connection to the room server");
    return CmdExitScene();
  }
  // The callbacks are in place before the first request goes out, so its reply cannot arrive
  // unheard.
  link_->on_message = [this](const Json& message) { OnData(message); };
  link_->on_reply = [this](int request, int rc, const Json& payload) { OnReply(request, rc, payload); };
  link_->on_error = [this](int code, const std::string& text) { OnErr(code, text); };
  link_->on_late = [this](int request) { OnLate(request); };
  ReqRoomInfo();
}

// --- States ---

void MultiplayerL2::SetControlable(bool controlable) {
  _controlable = controlable;
  RefreshButtons();
}

void MultiplayerL2::SetL2Cmd(int cmd) {
  m_cmd = cmd;
  RefreshButtons();
}

void MultiplayerL2::SetWaitingRsp(bool waiting) {
  m_WaitingRsp = waiting;
  RefreshButtons();
}

// The buttons share their room with the confirm bar of a command.
void MultiplayerL2::RefreshButtons() {
  // While a late answer is awaited no bar is up, and the player may leave rather than wait.
  const bool idle = m_cmd == static_cast<int>(L2ARMYCMD::NONE) || late_;
  m_l2uisys.SetActive(idle);
  m_btn_turnend.SetActive(idle && Controlable());
  // Example: while `m_WaitingRsp` is set and the answer is late, `InCommunicating` is true, so the
  // end-turn button stays hidden, but `late_` still brings up the quit button. With an answer that
  // is not yet late, both are hidden.
  m_btn_quit.SetActive(idle && (!InCommunicating() || late_));
}

// Returns the number by which the reply will be known. 0 means nothing was sent, which is also the
// result without a link.
int MultiplayerL2::Send(Json command) { return link_ ? link_->Send(BattleRoom::RoomId, std::move(command)) : 0; }

void MultiplayerL2::DoExitScene() { Misc::LoadScene(kLobby); }

void MultiplayerL2::CmdExitScene() { Misc::LoadScene(kStart); }

l2_ui_army* MultiplayerL2::GetArmy(int armyid) const {
  const auto found = m_l2armys.find(armyid);
  return found == m_l2armys.end() ? nullptr : found->second.get();
}

// Ownership goes by user id, and is false for an army without a player or when there is no link.
bool MultiplayerL2::isMyArmy(const l2_ui_army& army) const {
  const DataMultiPlayer* player = army.Record().m_player;
  return player && link_ && player->m_uid == link_->UserId();
}

// --- Messages ---

void MultiplayerL2::OnErr(int code, const std::string& text) {
  LogWarning(Format("recv err:{0} from server:{1}", code, text));
  StartRoutine([this] { return ConnectionLost(LANG::str("NET_CONNECTION_LOST")); });
}

Task<> MultiplayerL2::ConnectionLost(std::string why) {
  // The first caller sets the flag and goes on; later ones leave at once. `RoomGone` shares it, so
  // an error and a refused room request arriving together still open one dialog.
  if (std::exchange(lost_, true)) co_return;
  SetControlable(false);
  m_l2mpinfo.HoldTurnRemain();  // the turn's clock is the server's, and it is out of reach
  m_l2status.Close();
  dialogs.m_confirm.Close();
  dialogs.m_confirm.AskYesOrNo();
  why += "\n" + LANG::str("NET_CONNECT_AGAIN");
  const bool again = co_await dialogs.m_confirm.Open(why);
  if (again) {
    Misc::LoadScene(kScene);
  } else {
    CmdExitScene();
  }
}

Task<> MultiplayerL2::RoomGone() {
  if (std::exchange(lost_, true)) co_return;
  m_l2mpinfo.HoldTurnRemain();
  m_l2status.Close();
  co_await dialogs.m_msgbox.Open(LANG::str("NET_ROOM_GONE"), 0);
  DoExitScene();
}

std::string MultiplayerL2::RefusalWords(int err) {
  if (err == ReqInfo::kRcTimedOut) return LANG::str("NET_NO_REPLY");
  return Format("Response err({0}) from server", err);
}

// Replies come through `OnReply`; here only the pushes, which answer no request.
void MultiplayerL2::OnData(const Json& message) {
  // A push carries sequence number 0; anything else answers a request and is dropped here.
  if (WireInt(message, "cmd") != static_cast<int>(CMD::BATTLEMSG) || WireInt(message, "seq") != 0) return;
  const Json payload = Member(message, "payload", false);
  const int bc = WireInt(payload, "cmd");
  LogInfo(Format("-->{0}", BattleCmdName(bc)));
  // Until the room information is applied there is no grid and no army to play a push on, so it is
  // dropped.
  if (!m_roominfo_inited) return;
  switch (static_cast<BATTLE_CMD>(bc)) {
    case BATTLE_CMD::NOTIFYGAMEOVER:
    case BATTLE_CMD::NOTIFYATOMACTION:
    case BATTLE_CMD::NOTIFYNEWDAY:
    case BATTLE_CMD::NOTIFYTURNCHANGE:
      return PushAndPlayActions(payload);
    case BATTLE_CMD::NOTIFYUSERSTATE:
      return OnUserOnline(payload);
    default:
      return;
  }
}

// A reply is known by its request's number: a late one for an abandoned request is not taken for the next.
void MultiplayerL2::OnReply(int request, int rc, const Json& payload) {
  // `room_seq_` and `pending_seq_` are 0 when idle, so a reply numbered 0 would otherwise match a
  // request that does not exist.
  if (request == 0) return;
  if (request == room_seq_) {
    room_seq_ = 0;
    if (rc == 0 && payload.is_object()) return RspRoomInfo(payload);
    LogWarning(Format("room info refused: {0}", rc));
    // Coming back after the server lost its rooms, as after a restart.
    if (rc == static_cast<int>(WireError::NO_SUCH_ROOM)) return void(StartRoutine([this] { return RoomGone(); }));
    if (rc == ReqInfo::kRcTimedOut) {
      return void(StartRoutine([this] { return ConnectionLost(LANG::str("NET_NO_REPLY")); }));
    }
    // A negative code is treated as a broken connection and offers to connect again; the remaining
    // refusals lead back to the lobby.
    if (rc < 0) return void(StartRoutine([this] { return ConnectionLost(LANG::str("NET_CONNECTION_LOST")); }));
    return DoExitScene();
  }
  if (request != pending_seq_) return;
  // Clearing the number makes a repeated reply to the same request fall out at the check above.
  pending_seq_ = 0;
  if (std::exchange(late_, false)) dialogs.m_sysinfo.CloseSysInfo();
  const Json answer = payload.is_object() ? payload : Json::object();
  // A transport code wins over the payload: rc 5 gives 5 whatever the answer holds. With rc 0 a
  // menu counts as accepted, while a move or command takes the error from the payload, so an entry
  // of 7 there gives 7.
  m_rsp_err = rc != 0 ? rc : pending_ == Pending::kMenu ? 0 : WireInt(answer, P::ERR);
  m_rsp_param = answer;
  // Taken now: a turn change pushed right behind it must not put the army back before the picker resumes. A move
  // sent ahead of an attack is still provisional, and goes back with a refused attack.
  if (pending_ == Pending::kCommand && m_rsp_err == 0) cleanRollbackState();
}

void MultiplayerL2::OnLate(int request) {
  if (request == 0) return;
  if (request == room_seq_) {
    LogWarning("room info: no reply in time; waiting for it");
    // `room_seq_` is kept, so the reply is still accepted when it comes.
    return m_l2status.Show(LANG::str("NET_FIELD_LATE"));
  }
  if (request != pending_seq_) return;
  LogWarning(Format("request {0}: no reply in time; waiting for it", request));
  // The request stays pending and nothing is rolled back. The flag only lets `RefreshButtons`
  // offer the way out, and tells `OnReply` to close the notice.
  late_ = true;
  dialogs.m_sysinfo.ShowSysInfo(LANG::str("NET_ANSWER_LATE"), 0);
  RefreshButtons();
}

// --- The room information ---

void MultiplayerL2::ReqRoomInfo() {
  m_l2status.Show(LANG::str("NET_FETCHING"));
  room_seq_ = Send(Json{{"cmd", static_cast<int>(BATTLE_CMD::REQROOMINFO)}});
  if (room_seq_ == 0) CmdExitScene();
}

void MultiplayerL2::RspRoomInfo(const Json& payload) {
  if (m_roominfo_inited) return;
  const int cityid = WireInt(payload, P::MAPID);
  DataCity* city = story_->cities.Find(cityid);
  if (!city || !story_->map || !story_->map->l2maps.contains(cityid)) {
    LogWarning(Format("room info: no battlefield for city {0}", cityid));
    return DoExitScene();
  }
  // The grid must exist before the map follows it, the tiles are applied or an army is created,
  // since all of these use it.
  m_l2bmap = std::make_unique<l2_battle_map>(*city);
  story_->player.month = LocalMonth();
  m_l2uimap.SetMapId(cityid);
  m_l2uimap.Follow(*m_l2bmap);
  m_l2mpinfo.SetCityName(city->Name());
  m_maxturntime = WireInt(payload, P::TURNTIME);
  m_maxday = WireInt(payload, P::MAXDAYS);
  applyTurnInfo(Member(payload, P::TURNINFO, false));
  applyMapInfo(Member(payload, P::MAPINFO, false));

  m_players.clear();
  for (const Json& entry : Member(payload, P::PLAYERS, true)) {
    // One unreadable player is skipped without losing the room. His armies are then skipped too,
    // as `applyArmyInfo` finds no owner for them.
    try {
      const WirePlayer read = ParseWirePlayer(entry);
      auto player = std::make_unique<DataMultiPlayer>();
      player->m_online = read.online;
      player->m_uid = read.uid;
      player->m_nickname = read.nickname;
      player->m_attacker = read.attacker;
      player->m_assist = read.assist;
      m_players[read.uid] = std::move(player);
      LogInfo(Format("player:{0}", read.uid));
    } catch (const JsonError& error) {
      LogWarning(Format("room info: a player is unreadable: {0}", error.what()));
    }
  }
  applyArmyInfo(Member(payload, P::ARMYS, true), true);
  UpdateGameInfo();
  m_l2status.Close();
  // Set last, so pushes are accepted only once grid, players and armies are complete.
  m_roominfo_inited = true;
  // Each player opens on his own first army; one who has none on the field sees the first that is.
  const auto own =
      std::ranges::find_if(order_, [this](const l2_ui_army* unit) { return isMyArmy(*unit) && unit->OnField(); });
  const auto any = std::ranges::find_if(order_, &l2_ui_army::OnField);
  if (const auto first = own != order_.end() ? own : any; first != order_.end()) {
    m_l2uimap.ScrollingToGrid((*first)->GridXY(), false);
  }
  if (m_curplayerid != 0) StartRoutine([this] { return LgTurnChange(m_curplayerid, true); });
}

void MultiplayerL2::applyTurnInfo(const Json& turn) {
  const WireTurn read = ParseWireTurn(turn);
  m_l2mpinfo.SetWeather(read.weather);
  // The number is checked before the cast: 1 to 4 change the map's weather, while 0 or 5 reaches
  // only the info bar.
  if (read.weather >= 1 && read.weather <= 4) m_l2uimap.UpdateWeather(static_cast<WEATHER>(read.weather));
  m_l2mpinfo.SetWindDir(read.winddir);
  m_daysremian = read.daysremain;
  m_l2mpinfo.SetTimeRemain(m_daysremian);
  m_curplayerid = read.curplayer;
  LogInfo(Format("turn change:curuid{0}", m_curplayerid));
  m_turntimeremain = read.timeremain;
  m_l2mpinfo.SetTurnRemain(m_turntimeremain);
}

void MultiplayerL2::applyMapInfo(const Json& map) {
  const Json tiles = Member(map, P::TILES, true);
  for (int y = 0; y < kWireGridSize; ++y) {
    for (int x = 0; x < kWireGridSize; ++x) {
      // The tiles are listed row by row: cell x = 3, y = 2 is entry 3 + 2 * `kWireGridSize`. A
      // short list or an entry that is no integer leaves its cell as it was.
      const std::size_t index = x + kWireGridSize * y;
      if (index >= tiles.size() || !tiles[index].is_number_integer()) continue;
      const int value = tiles[index].get<int>();
      // The two masks are tested separately, so one tile can be both on fire and flagged.
      if (value & TILE_VALUE_MASK::FIRE_MASK) m_l2bmap->SetFire({x, y}, true);
      if (value & TILE_VALUE_MASK::OCCUPT_MASK) m_l2bmap->SetFlag({x, y}, true);
    }
  }
}

void MultiplayerL2::applyArmyInfo(const Json& armys, bool init) {
  for (const Json& entry : armys) {
    WireArmy record;
    try {
      record = ParseWireArmy(entry);
    } catch (const JsonError& error) {
      LogWarning(Format("an army is unreadable: {0}", error.what()));
      continue;
    }
    l2_ui_army* unit = GetArmy(record.id);
    // Armies are created only from the room information; otherwise an unknown id is logged and
    // skipped. The same id names the army and its officer.
    if (init && !unit) {
      DataHero* officer = story_->GetHero(record.id);
      const auto owner = m_players.find(record.uid);
      if (!officer || owner == m_players.end()) {
        LogWarning(Format("army {0} of user {1} is unknown", record.id, record.uid));
        continue;
      }
      unit = CreateL2Army(*officer, *owner->second);
    }
    if (!unit) {
      LogWarning(Format("army {0} is not in the battle", record.id));
      continue;
    }
    ApplyArmy(*unit, record);
    // `try_emplace` keeps the first value: 300 soldiers and 50 wounded store 350, and later
    // records cannot change it.
    if (init) first_soldiers_.try_emplace(record.id, record.soldiers + record.wounded);
  }
}

// Confusion goes before the formation, so that a confused army ends with the server's formation.
void MultiplayerL2::ApplyArmy(l2_ui_army& unit, const WireArmy& record) {
  unit.SetShibing(record.soldiers);
  unit.SetShangbing(record.wounded);
  unit.SetActed(record.acted);
  // A destroyed army stands nowhere; its old cell may be another's by now.
  const GRIDXY cell(record.xy);
  // A cell outside the map is ignored, and the army stays where it stood.
  if (!record.dead && !unit.Dead() && m_l2bmap->InMap(cell)) unit.SetGridXY(cell);
  unit.SetHunluan(record.chaos);
  unit.SetZhenxing(record.formation);
  if (record.dir >= 0 && record.dir <= 3) unit.SetDir(static_cast<DIR>(record.dir));
  unit.SetQili(record.qili);
  if (record.dead && !unit.Dead()) unit.SetDead();
  unit.Hero().tili = record.tili;
}

// `m_armys` owns the record and `m_l2armys` the unit; the player's list and `order_` hold plain
// pointers to them. The caller makes sure the id is new, because replacing an entry would leave
// those pointers dangling.
l2_ui_army* MultiplayerL2::CreateL2Army(DataHero& officer, DataMultiPlayer& player) {
  auto& record = *(m_armys[officer.id] = std::make_unique<DataArmy>(officer));
  record.m_player = &player;
  record.m_assis = player.m_assist;
  record.m_attacker = player.m_attacker;
  player.m_armys.push_back(&record);
  auto& unit = *(m_l2armys[officer.id] = std::make_unique<l2_ui_army>(record, *m_l2bmap));
  m_l2uimap.AddArmy(unit);
  order_.push_back(&unit);
  return &unit;
}

void MultiplayerL2::UpdateGameInfo() {
  int attacker = 0, defender = 0;
  // Adds each player's count to his side: attackers with 500 and 300 against a defender with 600
  // give 800 and 600.
  for (const auto& [uid, player] : m_players) (player->m_attacker ? attacker : defender) += player->GetShibing(false);
  m_l2mpinfo.SetShibing(attacker, defender);
}

// --- Turns ---

Task<> MultiplayerL2::LgTurnChange(int cur_uid, bool init) {
  LogInfo(Format("{0} 's turn", cur_uid));
  CmdEnd();
  UpdateGameInfo();
  // On the first showing the armies keep the look that the room information gave them.
  if (!init) {
    for (l2_ui_army* unit : order_) unit->SetGray(false);
  }
  // Control is given only when the current id is the local user's, and taken away on anyone else's
  // turn.
  SetControlable(link_ && cur_uid == link_->UserId());
  const auto found = m_players.find(cur_uid);
  const DataMultiPlayer* player = found == m_players.end() ? nullptr : found->second.get();
  const std::string nickname = player ? player->m_nickname : "";
  SoundManager::Instance().PlayBG(player && player->m_attacker ? BGM::BATTLE_1 : BGM::BATTLE_2);
  const std::string text = LANG::format("NET_TURN_OF", nickname);
  m_l2mpinfo.SetCurPlayerName(nickname);
  LogInfo(Format("{0}:{1}", text, cur_uid));
  dialogs.m_sysinfo.ShowSysInfo(text, static_cast<int>(kBannerSeconds));
  // The routine ends with the banner, so whoever awaits it goes on only after the banner's time.
  co_await WaitSeconds(kBannerSeconds);
}

Task<> MultiplayerL2::ReqTurnEnd() {
  // The question takes the place of an army's menu that was open; the turn's end takes it away for good.
  EndOpenCommand();
  ui_confirm& question = dialogs.m_confirm;
  question.Show(UITextTranslate("CFM_SURE_TO_END_TURN", "確定要結束本回合嗎?"));
  while (true) {
    if (question.YesClicked) {
      EndOpenCommand();
      // Control goes before the request is sent, so no further command or second end of turn can
      // start; `LgTurnChange` gives it back.
      SetControlable(false);
      Send(Json{{"cmd", static_cast<int>(BATTLE_CMD::REQPLAYERTURNEND)}});
      co_return;
    }
    if (question.NoClicked || !question.ActiveSelf()) co_return;
    co_await NextFrame();
  }
}

void MultiplayerL2::OnUserOnline(const Json& payload) {
  const auto found = m_players.find(WireInt(payload, P::USERID));
  if (found == m_players.end()) return;
  DataMultiPlayer& player = *found->second;
  player.m_online = WireBool(payload, P::ONLINE);
  m_l2Online.text = LANG::format(player.m_online ? "NET_CAME_ONLINE" : "NET_WENT_OFFLINE", player.m_nickname);
  m_l2Online.SetActive(true);
  // Without this an older timer would hide a newer notice early: with notices at 0 and 3 seconds,
  // the second would vanish at 5 instead of 8.
  timers.Cancel("online");
  timers.Invoke("online", kOnlineSeconds, [this] { m_l2Online.SetActive(false); });
}

Task<> MultiplayerL2::ReqQuitRoom() {
  m_l2status.Show(LANG::str("NET_LEAVING"));
  co_await WaitSeconds(2);
}

void MultiplayerL2::OnArmyTouchState(l2_ui_army& army, bool pressed) {
  pressed ? m_l2mparmyinfo.Show(army.Record()) : m_l2mparmyinfo.Close();
}

}  // namespace quorvel
