/*
 * Runs the lobby page as one coroutine: Run logs in through connect, subscribes to the server's
 * pushes, fetches the rooms and then stays in Loop until the connection is lost or the user logs
 * out. Widget callbacks do little more than raise flags; Loop takes one flag a round and awaits
 * the flow behind it, so two flows do not overlap. Pushes arrive outside the loop through
 * OnNotifyMessage and edit m_room_list at once, even while a flow awaits a dialog or an answer.
 * After a change to m_room_list, ProcessRoomList has to split it before RefreshRoomList draws the
 * chosen half. A lost connection is noted in lost_ and dealt with at the top of the next round.
 */
#include "multiplayer/lobby/lobby.h"

#include <nlohmann/json.hpp>

#include "core/services/misc.h"
#include "core/services/release_version.h"
#include "core/storage/game_db.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/platform/credentials.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/system.h"

namespace quorvel {
namespace {

constexpr const char* kBattleScene = "multiplayl2";
constexpr float kToastAboveBottom = 44;
// Counts the retries after the first login: attempts run from 0 to 8, so at most nine logins are
// sent before a busy answer is handed back.
constexpr int kMostLoginRetries = 8;

// Awake calls this before Run can load, store or erase the login code, so those calls all work in
// the same scope.
void SetUpCredentials() { credentials::SetScope(GameDB::GetPersistenPath().string()); }

}  // namespace

// Builds the page top down and wires the callbacks. Input stays as built until Run disables it,
// and the panels added in the initialiser list are stacked at the end of the body.
MultiplayL1::MultiplayL1()
    : Page(LANG::str("MENU_MULTIPLAYER"), WithSound(&MultiplayL1::BackToStartScene)),
      m_ui_login(Add<ui_login>("login")),
      m_ui_create_room(Add<ui_create_room>("create_room")),
      m_ui_join_room(Add<ui_join_room>("join_room")),
      m_ui_msgbox(Add<ui_msgbox>("msgbox")),
      m_ui_confirm(Add<ui_confirm>("confirm")),
      m_ui_status(Add<ui_lobby_status>("status")),
      m_ui_sysinfo(Add<ui_sysinfo>("sysinfo")) {
  m_btn_back = &bar.back_button;
  m_btn_logout = &AddButton(bar.extras, "logout", LANG::str("LOBBY_LOGOUT"), WithSound([this] { OnLogout = true; }));
  m_btn_logout->Extent(kFit);
  m_btn_logout->SetActive(false);  // until somebody is logged in

  Row& top = AddRow(body, "top", 26);
  m_text_username = &AddText(top, "username", "", theme::kHeading);
  m_text_username->ellipsis = true;
  m_text_network_trans = &AddText(top, "network_trans", "", theme::kSmallCaption, kRight);
  m_text_network_trans->Extent(80);

  // Each list's count stands beside its toggle.
  Row& lists = AddRow(body, "lists", 20);
  m_tg_halllist = &AddToggle(lists, "hall_list", LANG::str("LOBBY_HALL_LIST"), true);
  m_tg_halllist->Extent(kFit);
  m_text_hall_game_num = &AddText(lists, "hall_game_num", "0", theme::kCaption);
  m_text_hall_game_num->Extent(30);
  m_tg_mylist = &AddToggle(lists, "my_list", LANG::str("LOBBY_MY_LIST"));
  m_tg_mylist->Extent(kFit);
  m_text_my_game_num = &AddText(lists, "my_game_num", "0", theme::kCaption);
  m_text_my_game_num->Extent(30);
  lists.Add<Node>("spare");

  m_sr = &AddList(body, "rooms");
  m_sr->Flex(1);

  Row& buttons = AddRow(body, "buttons");
  m_btn_create = &AddButton(buttons, "create", LANG::str("LOBBY_CREATE"), WithSound([this] { OnCreate = true; }));
  m_btn_join = &AddButton(buttons, "join", LANG::str("LOBBY_JOIN"), WithSound([this] { OnJoin = true; }));
  m_btn_quit = &AddButton(buttons, "quit", LANG::str("LOBBY_QUIT"), WithSound([this] { OnQuit = true; }));
  m_btn_enter = &AddMainButton(buttons, "enter", LANG::str("LOBBY_ENTER"), WithSound([this] { OnEnter = true; }));

  // The toggles behave as a pair: turning one on turns the other off; turning one off does nothing.
  m_tg_halllist->on_changed = [this](bool on) {
    if (!on) return;
    // Should SetOn report the change, the other toggle's handler gets false and returns at its
    // first line, so the two handlers cannot keep calling each other.
    m_tg_mylist->SetOn(false);
    m_halllist_mode = true;
    // The mode is set before the flag, because Loop redraws later and RefreshRoomList reads the
    // mode then.
    OnRoomListMode = true;
  };
  m_tg_mylist->on_changed = [this](bool on) {
    if (!on) return;
    m_tg_halllist->SetOn(false);
    m_halllist_mode = false;
    OnRoomListMode = true;
  };
  // The order is the stacking: a panel brought forward later lies above the earlier ones. Message
  // box and question thus cover the forms they may interrupt, and the short notices lie above them
  // all.
  m_ui_status.BringToFront();
  m_ui_login.BringToFront();
  m_ui_create_room.BringToFront();
  m_ui_join_room.BringToFront();
  m_ui_msgbox.BringToFront();
  m_ui_confirm.BringToFront();
  m_ui_confirm.AskYesOrNo();
  m_ui_sysinfo.BringToFront();
  // Above the buttons, where it covers neither the greeting nor the lists' toggles.
  m_ui_sysinfo.DockBottom(0, {0, 0, 0, kToastAboveBottom});
  m_ui_sysinfo.m_board.Place(kBottom, {}, {}).fit_height = true;
}

MultiplayL1::~MultiplayL1() = default;

std::string MultiplayL1::RegisterPage() { return ReleaseVersion::getServerRoot() + "/quorvel1/register.html"; }

void MultiplayL1::BackToStartScene() { Misc::LoadScene("startscene"); }

// The address is set just for a client made here. One left by an earlier visit keeps its ip and
// port, and with them a connection and login that Run can go on using.
void MultiplayL1::Awake() {
  SetUpCredentials();
  if (!MultiplayClient::Inst) {
    MultiplayClient& client = MultiplayClient::Ensure();
    const std::optional<ServerCfg>& cfg = ReleaseVersion::Instance().cfg;
    if (cfg && cfg->multiplay) {
      client.ip = cfg->multiplay->ip;
      client.port = cfg->multiplay->port;
    }
  }
  focus_ = Stage::Current().focus_changed.Subscribe([this](bool focused) { OnFocus(focused); });
}

void MultiplayL1::Start() {
  StartRoutine([this] { return Run(); });
}

// Gives 0 while there is no client or nobody is logged in, so callers need no check of their own.
int MultiplayL1::UserId() const {
  const MultiplayClient* client = MultiplayClient::Inst.get();
  return client && client->usermeta ? client->usermeta->uid : 0;
}

// Carries the page from opening to end. Input stays disabled until the first room list is drawn,
// since the buttons depend on a selection and on the logged-in user.
Task<> MultiplayL1::Run() {
  m_ui_login.close();
  m_ui_create_room.close();
  m_ui_msgbox.Close();
  m_ui_confirm.Close();
  m_ui_sysinfo.CloseSysInfo();
  m_ui_join_room.Close();
  m_ui_status.Show(LANG::str("LOBBY_LOGGING_IN"));
  DisableInput();
  MultiplayClient& client = MultiplayClient::Ensure();
  // A client that is connected without a login (the login form was left by its exit) logs in as well.
  if (!client.isConnected() || !client.IsLoggin()) co_await connect();
  // connect() returns no result, so its success is read from the client: both the connection and
  // the login must stand before usermeta is used below.
  if (!client.isConnected() || !client.IsLoggin()) {
    m_ui_status.Close();
    co_await m_ui_msgbox.Open(LANG::str("LOBBY_CONNECT_FAILED"), 0);
    BackToStartScene();
    co_return;
  }
  // Subscribed before the first list is requested, so changes pushed from here on are heard. A
  // push that comes while the list is awaited edits the old m_room_list, which the answer then
  // replaces as a whole.
  listening_ = client.OnData.Subscribe([this](const Json& msg) { OnNotifyMessage(msg); });
  // The listener just notes the loss. The question to the user has to be awaited, which Loop can
  // do and this callback cannot.
  errors_ = client.OnErr.Subscribe([this](int, const std::string&) { lost_ = true; });
  m_text_username->text = LANG::format("LOBBY_HELLO", client.usermeta->nickname);
  m_btn_logout->SetActive(true);
  m_ui_status.Show(LANG::str("LOBBY_FETCHING_ROOMS"));
  co_await FetchRoomList();
  m_ui_status.Close();
  EnableInput();
  // Must follow EnableInput, which switches on join, quit and enter regardless of the selection;
  // RefreshBtns then takes back those that do not fit. With no room selected, create is the one
  // left on.
  RefreshBtns();
  UpdateNetworkTransData();
  co_await Loop();
}

// Tries the stored user name and code first and falls back to the login form. It also returns
// without a login when the connection cannot be made or is lost, which is why Run looks at the
// client afterwards.
Task<> MultiplayL1::connect() {
  MultiplayClient& client = MultiplayClient::Ensure();
  const std::string username = PreferenceStore::Current().GetString(DB_AUTH_USERNAME);
  const std::string code = credentials::Load(DB_AUTH_AUTHCODE);
  const int ver = ReleaseVersion::GetIntVersion();
  LogInfo(Format("lobby: stored user name {0}, version {1}", username, ver));
  if (!client.isConnected()) {
    const bool connected = co_await client.Connect(10);
    if (!connected) {
      LogInfo("连接失败？");
      co_return;
    }
  }
  // Both halves are needed for a login without the form. The password goes out empty here and the
  // code stands in for it; the form's login below does the reverse.
  if (!username.empty() && !code.empty()) {
    m_ui_sysinfo.ShowSysInfo(LANG::str("LOBBY_LOGGING_IN"), 0);
    const std::optional<UserMeta> user = co_await LoginRetrying(username, "", code, ver);
    if (user) {
      m_ui_sysinfo.ShowSysInfo(LANG::str("LOBBY_LOGIN_OK"), 3);
      LogInfo("login success:");
      co_return;
    }
    m_ui_sysinfo.ShowSysInfo(LANG::str("LOBBY_LOGIN_FAILED"), 3);
    LogInfo("login faild");
    if (!client.isConnected()) co_return;  // the connection went; there is nobody to log in to
  }
  // Reached with no usable stored login. A refused code is dropped, so it is not tried again on
  // the next visit; the user name is kept to fill in the form.
  credentials::Erase(DB_AUTH_AUTHCODE);
  // The status veil blocks input, so it has to go before the form can be used.
  m_ui_status.Close();
  m_ui_login.open(username);
  m_ui_login.EnableInput();
  while (true) {
    // The exchange reads and clears the flag in one step, so one press starts one login.
    if (std::exchange(m_ui_login.OnLogin, false)) {
      m_ui_login.DisableInput();
      m_ui_sysinfo.ShowSysInfo(LANG::str("LOBBY_LOGGING_IN"), 0);
      const std::string typed = m_ui_login.m_ip_username.Value();
      const std::string password = m_ui_login.m_ip_password.Value();
      const std::optional<UserMeta> user = co_await LoginRetrying(typed, password, "", ver);
      m_ui_sysinfo.CloseSysInfo();
      m_ui_login.EnableInput();
      // OnExit is left set on purpose of the branch below: a later round takes it and leaves for
      // the start scene, without a message about a wrong password.
      if (!user && m_ui_login.OnExit) continue;  // left while it waited to try again
      if (user) {
        // Stored after success alone, so a mistyped name does not replace a good one. What is kept
        // is the server's code, not the password; the next connect() logs in with it.
        PreferenceStore::Current().SetString(DB_AUTH_USERNAME, typed);
        credentials::Store(DB_AUTH_AUTHCODE, user->authcode);
        m_ui_login.close();
        m_ui_sysinfo.ShowSysInfo(LANG::str("LOBBY_LOGIN_OK"), 3);
        co_return;
      }
      const ReqInfo* refused = client.LastLogin();
      // With the connection gone, another try from the form has nobody to answer it, so the page
      // is left after the message.
      if (refused && refused->Lost()) {
        co_await m_ui_msgbox.Open(LANG::str("LOBBY_CONNECT_FAILED"), 0);
        BackToStartScene();
        co_return;
      }
      std::string why = refused ? FailureWords(*refused) : std::string();
      // An answer that has no words of its own, or no record of the login at all, is told as a
      // wrong password.
      if (why.empty()) why = LANG::str("LOBBY_WRONG_PASSWORD");
      co_await m_ui_msgbox.Open(why, 0);
    } else if (std::exchange(m_ui_login.OnExit, false)) {
      BackToStartScene();
    } else if (std::exchange(m_ui_login.OnRegister, false)) {
      OpenPage(RegisterPage());
    }
    co_await NextFrame();
  }
}

// A list that comes late is asked for again, and shown when the server answers; a refused one leaves the list empty.
// A busy server, or a login held back after failed ones, names the seconds to wait: the game waits them, showing
// what is left, and tries again by itself. The form's exit and Back still leave meanwhile.
Task<std::optional<UserMeta>> MultiplayL1::LoginRetrying(std::string username, std::string password, std::string code,
                                                         int ver) {
  MultiplayClient& client = MultiplayClient::Ensure();
  // The loop has no condition of its own; it ends through the returns inside, at the latest with
  // attempt 8.
  for (int attempt = 0;; ++attempt) {
    std::optional<UserMeta> user = co_await client.login(username, password, code, ver);
    const ReqInfo* refused = client.LastLogin();
    const bool busy = refused && refused->rc == static_cast<int>(WireError::SERVER_BUSY);
    // Zero unless the server said it is busy, so a plain refusal such as a wrong password is
    // returned at once instead of being repeated.
    const int wait = busy ? refused->RetryAfter() : 0;
    if (user || wait <= 0 || attempt == kMostLoginRetries) co_return user;
    const char* words = refused->err == kLoginThrottled ? "NET_LOGIN_RETRY_THROTTLED" : "NET_LOGIN_RETRY_BUSY";
    LogInfo(Format("lobby: the login is to wait {0} s", wait));
    // Counts down in steps of one second to keep the notice current: a wait of 3 shows 3, 2 and 1,
    // then the login is sent again.
    for (int left = wait; left > 0; --left) {
      m_ui_sysinfo.ShowSysInfo(LANG::format(words, left), 0);
      co_await WaitSeconds(1);
      // The flag is read but not cleared, because connect() still has to see it to leave the form.
      if (m_ui_login.OnExit) co_return std::nullopt;
    }
    m_ui_sysinfo.ShowSysInfo(LANG::str("LOBBY_LOGGING_IN"), 0);
  }
}

Task<> MultiplayL1::FetchRoomList() {
  MultiplayClient& client = MultiplayClient::Ensure();
  while (true) {
    std::vector<RoomMeta> rooms = co_await client.reqGetRooms();
    // An empty vector may mean no rooms or no answer; the request's own record tells the two
    // apart.
    const std::shared_ptr<ReqInfo> listed = client.LastRequest();
    if (listed && listed->Late()) {
      LogInfo("lobby: the room list is late; asking again");
      m_ui_status.Show(LANG::str("LOBBY_ROOMS_LATE"));
      continue;
    }
    // Sets the flag and goes on, so the lists are still drawn, and Loop raises the question
    // afterwards.
    if (listed && listed->Lost()) lost_ = true;
    m_room_list = std::move(rooms);
    break;
  }
  // The split must come first: RefreshRoomList reads the hall and own lists, not m_room_list.
  ProcessRoomList();
  RefreshRoomList();
}

// Handles one flag per round in the order of the branches. If create and quit are both raised,
// create runs to its end and quit follows in the next round.
Task<> MultiplayL1::Loop() {
  // Presses from before the loop are dropped, except OnLogout: its button is active while the
  // rooms are being fetched, and a logout asked for then is still carried out.
  OnRoomListMode = OnCreate = OnJoin = OnQuit = OnEnter = false;
  while (true) {
    // Looked at before the flags, so a waiting press does not start a request once the loss is
    // known.
    if (lost_) {
      co_await ConnectionLost();
      co_return;
    }
    // This flag and the next two are cleared by their flows at the start, not here. A flow that
    // did not clear its flag would be started again in the next round.
    if (OnCreate) {
      co_await CreateFlow();
    } else if (OnJoin) {
      co_await JoinFlow();
    } else if (OnQuit) {
      co_await QuitFlow();
    } else if (std::exchange(OnEnter, false)) {
      // Set before the scene is loaded, so the room's id is in place when the battle scene starts.
      BattleRoom::RoomId = m_selected_room_id;
      Misc::LoadScene(kBattleScene);
    } else if (std::exchange(OnRoomListMode, false)) {
      RefreshRoomList();
    } else if (std::exchange(OnLogout, false)) {
      // Without the erase, the next visit would log the same user in again from the stored code.
      // The stored name stays and fills in the form.
      credentials::Erase(DB_AUTH_AUTHCODE);
      MultiplayClient::Ensure().logout();
      BackToStartScene();
      co_return;
    }
    co_await NextFrame();
  }
}

Task<> MultiplayL1::CreateFlow() {
  OnCreate = false;
  const std::optional<MultiplayCreateRoomParam> param = co_await m_ui_create_room.open();
  // An empty result means the dialog was left with Back; nothing has been sent yet.
  if (!param) co_return;
  m_ui_status.Show(LANG::str("LOBBY_CREATING"));
  // The result is not taken here: Report reads it from the client's last request, so no other
  // request may be made in between.
  co_await MultiplayClient::Ensure().reqCreateRoom(*param);
  co_await Report(LANG::str("LOBBY_CREATE_OK"), LANG::str("LOBBY_CREATE_FAILED"));
}

// A request without an answer may have been carried out: after a time-out the lobby waits for the server's word, and
// after a lost connection it claims nothing; the list shows what was done once the lobby is connected again.
Task<> MultiplayL1::Report(std::string success, std::string failure) {
  MultiplayClient& client = MultiplayClient::Ensure();
  // Held as a shared pointer, because FetchRoomList below makes requests of its own and changes
  // what LastRequest gives. The outcome told is still that of the flow's request.
  const std::shared_ptr<ReqInfo> request = client.LastRequest();
  if (request && request->Late()) {
    LogInfo("lobby: the answer is late; waiting for it");
    m_ui_status.Show(LANG::str("NET_ANSWER_LATE"));
    co_await MultiplayClient::waitLate(request);
    // The server answers again: what it did meanwhile, others' rooms included, is asked anew.
    if (!request->Lost()) co_await FetchRoomList();
  }
  // Closed after the wait and the new fetch, both of which may have put up words of their own.
  m_ui_status.Close();
  UpdateNetworkTransData();
  if (request && request->Ok()) {
    co_await m_ui_sysinfo.Open(success, 2);
    co_return;
  }
  // The request went out and the connection closed before an answer, so neither success nor
  // failure can be told. Loop sees lost_ in its next round and ConnectionLost adds these words to
  // its question.
  if (request && request->failed && request->rc == ReqInfo::kRcClosed) {
    lost_ = true;
    lost_words_ = LANG::str("NET_OUTCOME_UNKNOWN");
    co_return;
  }
  // Also when the connection could not be made again for the request, which tells no error listener.
  if (request && request->Lost()) lost_ = true;
  // The server's reason goes on a second line under the general failure; without a reason the
  // general line stands alone.
  const std::string why = request ? FailureWords(*request) : std::string();
  if (!why.empty()) failure += "\n" + why;
  co_await m_ui_msgbox.Open(failure, 0);
}

Task<> MultiplayL1::ConnectionLost() {
  lost_ = false;
  DisableInput();
  m_ui_status.Close();
  LogInfo("lobby: the connection is lost");
  std::string words = LANG::str("NET_CONNECTION_LOST");
  // The exchange empties the words as they are used, so they are not said again with another loss.
  if (!lost_words_.empty()) words += "\n" + std::exchange(lost_words_, {});
  const bool again = co_await m_ui_confirm.Open(words + "\n" + LANG::str("NET_CONNECT_AGAIN"));
  if (again) {
    // Loading this same scene starts Run afresh, which connects and can log in with the stored
    // code.
    Misc::LoadScene(kScene);
  } else {
    BackToStartScene();
  }
}

Task<> MultiplayL1::JoinFlow() {
  OnJoin = false;
  const RoomMeta* found = FindRoom(m_selected_room_id);
  if (!found) co_return;  // the room has just gone
  // A copy, since pushes go on editing m_room_list while the dialog is open, and adding or erasing
  // a room there would leave the pointer dangling.
  const RoomMeta room = *found;
  const int seat = co_await m_ui_join_room.Open(room);
  // Back gives -1. The check also keeps a number outside 0 to kSeats - 1 from reaching the server.
  if (seat < 0 || seat >= kSeats) co_return;
  if (!FindRoom(room.roomid)) {
    // It went while the dialog was open.
    co_await m_ui_msgbox.Open(LANG::str("LOBBY_JOIN_FAILED"), 0);
    co_return;
  }
  m_ui_status.Show(LANG::format("LOBBY_JOINING", room.hostname));
  // The dialog is closed by now, but its field keeps the typed password until the next Open
  // empties it.
  co_await MultiplayClient::Ensure().reqJoinRoom(room.roomid, m_ui_join_room.m_ip_password.Value(), seat);
  co_await Report(LANG::str("LOBBY_JOIN_OK"), LANG::str("LOBBY_JOIN_FAILED"));
}

Task<> MultiplayL1::QuitFlow() {
  OnQuit = false;
  m_ui_status.Show(LANG::str("LOBBY_QUITTING"));
  co_await MultiplayClient::Ensure().reqQuitRoom(m_selected_room_id);
  co_await Report(LANG::str("LOBBY_QUIT_OK"), LANG::str("LOBBY_QUIT_FAILED"));
}

// Applies one pushed change to m_room_list and redraws. It runs whenever the client reports a
// message, so code that awaits must not keep pointers into the list.
void MultiplayL1::OnNotifyMessage(const Json& msg) {
  if (WireInt(msg, "cmd") == static_cast<int>(CMD::NOTIFYROONSTATECHANGE)) {
    const Json payload = msg.value("payload", Json());
    const int change = WireInt(payload, "change");
    try {
      if (change == static_cast<int>(ROOMSTATE_CHANGE::DELETE)) {
        const int roomid = WireInt(payload, "rid");
        std::erase_if(m_room_list, [roomid](const RoomMeta& room) { return room.roomid == roomid; });
      } else if (change == static_cast<int>(ROOMSTATE_CHANGE::UPDATE)) {
        // Parsed before the list is touched: if it throws, the list stays as it was and the change
        // is just logged.
        RoomMeta rm = ParseRoomMeta(payload.value("room", Json()));
        const auto same = std::find_if(m_room_list.begin(), m_room_list.end(),
                                       [&rm](const RoomMeta& room) { return room.roomid == rm.roomid; });
        if (same != m_room_list.end()) {
          *same = std::move(rm);
        } else {
          // An update for a room not in the list adds it, so a room whose arrival was missed still
          // shows up.
          m_room_list.push_back(std::move(rm));
        }
      } else if (change == static_cast<int>(ROOMSTATE_CHANGE::ADD)) {
        m_room_list.push_back(ParseRoomMeta(payload.value("room", Json())));
      }
    } catch (const JsonError& error) {
      LogWarning(std::string("lobby: a room change could not be read: ") + error.what());
    }
    ProcessRoomList();
    RefreshRoomList();
  }
  UpdateNetworkTransData();
}

// Puts each room into exactly one of the two lists, keeping the server's order. Both are rebuilt
// from nothing, so a room the user has joined or left changes sides here.
void MultiplayL1::ProcessRoomList() {
  m_hall_room_list.clear();
  m_my_room_list.clear();
  const int user = UserId();
  for (const RoomMeta& room : m_room_list) (room.containUser(user) ? m_my_room_list : m_hall_room_list).push_back(room);
}

// Draws the chosen list into a pool of cells that grows but does not shrink. With five cells and
// three rooms, the first three are filled and two stay hidden for later.
void MultiplayL1::RefreshRoomList() {
  const std::vector<RoomMeta>& list = m_halllist_mode ? m_hall_room_list : m_my_room_list;
  while (m_room_cell_list.size() < list.size()) {
    auto& cell = m_sr->content.Add<hall_room_cell>("room");
    cell.SetActive(false);
    m_room_cell_list.push_back(&cell);
  }
  for (hall_room_cell* cell : m_room_cell_list) cell->SetActive(false);
  bool selected_shown = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    hall_room_cell& cell = *m_room_cell_list[i];
    cell.SetRoomInfo(list[i]);
    cell.SetSelected(false);
    cell.SetActive(true);
    // The click keeps the room's id, not its index or cell, because both can stand for another
    // room after the next refresh.
    const int roomid = list[i].roomid;
    cell.on_click = WithSound([this, roomid] {
      m_selected_room_id = roomid;
      RefreshSelect();
      RefreshBtns();
    });
    if (roomid == m_selected_room_id) {
      cell.SetSelected(true);
      selected_shown = true;
    }
  }
  // A selection that is not in the drawn list is dropped, also when the user switches lists, so
  // the buttons cannot act on a room that is out of sight.
  if (!selected_shown) m_selected_room_id = -1;
  RefreshBtns();
  // Both counts are renewed whichever list is drawn, so the hidden list's toggle stays current
  // too.
  m_text_hall_game_num->text = std::to_string(m_hall_room_list.size());
  m_text_my_game_num->text = std::to_string(m_my_room_list.size());
}

void MultiplayL1::RefreshSelect() {
  for (hall_room_cell* cell : m_room_cell_list) cell->SetSelected(cell->m_room_id == m_selected_room_id);
}

// Searches the full list, hall and own rooms alike. The pointer holds until m_room_list next
// changes, so it must not be kept across an await.
const RoomMeta* MultiplayL1::FindRoom(int roomid) const {
  if (roomid == -1) return nullptr;
  for (const RoomMeta& room : m_room_list) {
    if (room.roomid == roomid) return &room;
  }
  return nullptr;
}

// Starts with the three buttons off and switches on at most one: enter for the user's own room in
// battle, quit for one still waiting, join for a room the user is not in. Create is left alone.
void MultiplayL1::RefreshBtns() {
  ui_tool::setButtonState(*m_btn_join, false);
  ui_tool::setButtonState(*m_btn_quit, false);
  ui_tool::setButtonState(*m_btn_enter, false);
  const RoomMeta* room = FindRoom(m_selected_room_id);
  if (!room) return;
  if (room->containUser(UserId())) {
    if (room->state == static_cast<int>(ROOMSTATE::BATTLE)) ui_tool::setButtonState(*m_btn_enter, true);
    if (room->state == static_cast<int>(ROOMSTATE::WAITING)) ui_tool::setButtonState(*m_btn_quit, true);
  } else {
    ui_tool::setButtonState(*m_btn_join, true);
  }
}

// Back and logout are not touched, so the page can still be left while it loads.
void MultiplayL1::DisableInput() {
  for (Button* button : {m_btn_create, m_btn_join, m_btn_quit, m_btn_enter}) ui_tool::setButtonState(*button, false);
  m_tg_halllist->interactable = m_tg_mylist->interactable = false;
}

void MultiplayL1::EnableInput() {
  for (Button* button : {m_btn_create, m_btn_join, m_btn_quit, m_btn_enter}) ui_tool::setButtonState(*button, true);
  m_tg_halllist->interactable = m_tg_mylist->interactable = true;
}

void MultiplayL1::UpdateNetworkTransData() {
  const MultiplayClient& client = MultiplayClient::Ensure();
  m_text_network_trans->text =
      LANG::format("LOBBY_TRAFFIC", Misc::GracefulSize(static_cast<float>(client.m_bytes_send.load())),
                   Misc::GracefulSize(static_cast<float>(client.m_bytes_recv.load())));
}

void MultiplayL1::OnFocus(bool focused) {
  LogWarning(std::string("app focused:") + (focused ? "True" : "False"));
  // Nobody is logged in while the login form waits: the server may close an idle connection then, and the form
  // connects again when it logs in.
  const MultiplayClient& client = MultiplayClient::Ensure();
  // Acts when the window regains focus, the client still counts as logged in, and its connection
  // has gone meanwhile. Other changes of focus are just logged.
  if (!focused || client.isConnected() || !client.IsLoggin()) return;
  MultiplayClient::Ensure().logout();
  BackToStartScene();
}

}  // namespace quorvel
