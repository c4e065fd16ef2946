/*
 * Plays the online lobby the way a user does, by taps and typed text, against a fake lobby server
 * on loopback, and reads back labels, scenes and the requests the server received. The client
 * object outlives the lobby scene, so the connection and the login can be kept from one visit to
 * the next, and many checks count connections and requests for that reason. Refusals, late answers
 * and lost connections are checked by the words the user gets to see. The panel tests at the end
 * need no server.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "core/services/release_version.h"
#include "core/services/web_client.h"
#include "engine/platform/credentials.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/system.h"
#include "menus/support/menu_fixtures.h"
#include "multiplayer/lobby/lobby.h"
#include "multiplayer/support/fake_lobby.h"

namespace quorvel {
namespace {

class Lobby : public testing::Test {
 protected:
  // Credentials are kept in memory from before the game boots, so a run does not depend on what
  // the machine has stored. The battle scene is registered as an empty one, which lets a test
  // enter a room without starting a battle. The client may not exist yet when the driver asks
  // about it, hence the null check.
  Lobby() {
    credentials::UseMemoryOnly();
    game.Boot();
    game.stage().RegisterScene("multiplayl2", [](Node&) {});
    ReleaseVersion::Instance().cfg = ServerCfg{.multiplay = ServerMultiplay{"127.0.0.1", lobby.server.Port()}};
    game.awaits_network = [] { return MultiplayClient::Inst && MultiplayClient::Inst->AwaitsNetwork(); };
    EnterMenus(game);
  }

  std::vector<Json> Sent(CMD cmd) {
    std::vector<Json> found;
    // Tests ask for the same command repeatedly and expect the same messages, so moving them out
    // here must leave the server's own record whole.
    for (Json& message : lobby.server.Received()) {
      if (WireInt(message, "cmd") == static_cast<int>(cmd)) found.push_back(std::move(message));
    }
    return found;
  }
  std::string Label(const std::string& path) { return game.Get<Button>(path).label.text; }
  GameDriver& UntilSays(const std::string& words) {
    game.Until([&] { return game.Says(words); });
    return game;
  }
  // Returns once the greeting shows. The room lists may come later, so a test that taps a room
  // waits for it to be shown first.
  void LogIn() {
    game.Tap("multiplayer").UntilShown("login/username");
    game.Type("login/username", "liu").Type("login/password", "pw").Tap("login/login");
    UntilSays("Hello, 刘备");
  }

  // Declared before the game so that it is destroyed after it, which keeps the server there for as
  // long as the game runs.
  FakeLobby lobby;
  GameDriver game;
};

TEST_F(Lobby, LogsInByHandAndKeepsTheNameAndTheCode) {
  game.Tap("multiplayer").UntilShown("login/username");
  EXPECT_FALSE(game.Shown("logout")) << "nobody is logged in yet";
  game.Type("login/username", "liu").Type("login/password", "wrong").Tap("login/login");
  UntilSays("Wrong user name or password").Tap("msgbox");
  EXPECT_TRUE(game.Shown("login/username"));
  game.Type("login/password", "pw").Tap("login/login");
  UntilSays("Hello, 刘备");
  EXPECT_FALSE(game.Shown("login/username"));
  // The name is an ordinary preference; the login code goes to the credential store and must not
  // appear among the preferences.
  EXPECT_EQ(PreferenceStore::Current().GetString(MultiplayL1::DB_AUTH_USERNAME), "liu");
  EXPECT_EQ(credentials::Load(MultiplayL1::DB_AUTH_AUTHCODE), FakeLobby::kCode);
  EXPECT_FALSE(PreferenceStore::Current().Has(MultiplayL1::DB_AUTH_AUTHCODE));
  const std::vector<Json> logins = Sent(CMD::AUTH);
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1]["authcode"], "");

  // Rooms without the user are listed first; the other list holds the user's own.
  game.UntilShown("room_4");
  EXPECT_TRUE(game.Shown("room_5") && !game.Shown("room_6"));
  EXPECT_EQ(game.Get<Text>("hall_game_num").text, "2");
  EXPECT_EQ(game.Get<Text>("my_game_num").text, "1");
  // Room 4 has one taken and one free attacker's seat, a taken first defender's seat and a closed
  // second one. The closed seat does not count, so two of three seats are taken, and two attackers
  // face one defender.
  EXPECT_EQ(game.Get<Text>("room_4/players").text, "2/3");
  EXPECT_EQ(game.Get<Text>("room_4/vs").text, "2/1");
  EXPECT_FALSE(game.CanTap("join") || game.CanTap("quit") || game.CanTap("enter"));
}

TEST_F(Lobby, JoinsQuitsCreatesAndEntersRoomsByTaps) {
  LogIn();
  // Joining room 4: only the free seat can be taken, and the pushed change moves the room to the user's list.
  game.UntilShown("room_4").Tap("room_4");
  EXPECT_TRUE(game.CanTap("join") && !game.CanTap("quit") && !game.CanTap("enter"));
  game.Tap("join").UntilShown("join_room/attacker_2");
  EXPECT_EQ(game.Get<Text>("join_room/title").text, "Join 曹操's room");
  EXPECT_EQ(Label("join_room/attacker_1"), "玩家9");
  EXPECT_EQ(Label("join_room/defender_2"), "Closed");
  EXPECT_EQ(Label("join_room/attacker_2"), "Join");
  EXPECT_FALSE(game.CanTap("join_room/attacker_1") || game.CanTap("join_room/defender_2") ||
               game.CanTap("join_room/password"));
  game.Tap("join_room/attacker_2");
  UntilSays("You have joined the room");
  game.Until([&] { return game.Get<Text>("my_game_num").text == "2"; });
  EXPECT_FALSE(game.Shown("room_4") || game.CanTap("join"));
  ASSERT_EQ(Sent(CMD::JOINGAME).size(), 1u);
  // Positions count from 0 in the order first attacker, first defender, second attacker, second
  // defender, so the second attacker is 2.
  EXPECT_EQ(Sent(CMD::JOINGAME)[0]["pos"], 2);
  EXPECT_FALSE(Sent(CMD::JOINGAME)[0].contains("password"));

  // In the user's list: a waiting room can be quit, a room in battle entered.
  game.Tap("my_list").UntilShown("room_4").Tap("room_4");
  EXPECT_TRUE(game.CanTap("quit") && !game.CanTap("join") && !game.CanTap("enter"));
  game.Tap("quit");
  UntilSays("You have left the room");
  game.Until([&] { return !game.Shown("room_4"); });

  // Creating: OK waits for the user's seat and both first seats.
  game.Seconds(3).Tap("create").UntilShown("create_room/attacker_1");
  EXPECT_EQ(Label("create_room/attacker_1"), "Open");
  // A tap moves a seat to its next choice: from Open, two taps reach Me, and three reach AI on the
  // defender's seat below.
  game.Tap("create_room/attacker_1").Tap("create_room/attacker_1");
  EXPECT_EQ(Label("create_room/attacker_1"), "Me");
  EXPECT_FALSE(game.CanTap("create_room/ok"));
  game.Tap("create_room/defender_1").Tap("create_room/defender_1").Tap("create_room/defender_1");
  EXPECT_EQ(Label("create_room/defender_1"), "AI");
  // Both numbers are out of range and are clamped before they are sent: an armynum of 25 becomes
  // the greatest allowed, 10, and a turntime of 3 becomes the least, 5.
  game.Type("create_room/armynum", "25").Type("create_room/turntime", "3").Tap("create_room/ok");
  UntilSays("The room is open");
  game.UntilShown("room_20");
  const Json created = Sent(CMD::CREATEGAME).at(0);
  EXPECT_EQ(created["userids"], Json::parse("[7,1,0,0]"));
  EXPECT_EQ(created["armynum"], 10);
  EXPECT_EQ(created["turntime"], 5);

  game.Seconds(3).Tap("room_6");
  EXPECT_TRUE(game.CanTap("enter") && !game.CanTap("quit"));
  game.Tap("enter").UntilScene("multiplayl2");
  EXPECT_EQ(BattleRoom::RoomId, 6);

  // Back from the battle, the connection and the login stay: the rooms are only fetched again.
  const std::size_t fetched = Sent(CMD::GETROOMS).size();
  game.stage().LoadScene(MultiplayL1::kScene);
  game.UntilScene(MultiplayL1::kScene).UntilShown("room_5");
  EXPECT_EQ(Sent(CMD::AUTH).size(), 1u);
  EXPECT_EQ(Sent(CMD::GETROOMS).size(), fetched + 1);
  EXPECT_EQ(lobby.server.Connections(), 1);
}

TEST_F(Lobby, LeavingTheFormKeepsTheConnectionAndTheNextVisitAsksAgain) {
  const std::string root = std::exchange(KARVWWWHelper::product_server_root, "http://127.0.0.1:9");
  std::vector<std::string> opened;
  // Catches the pages the game would open, so that the test can compare their addresses. The
  // handler refers to a local list and must be taken off before the test ends; the changed root is
  // put back because it is shared by the whole program.
  DivertPages([&](const std::string& url) { opened.push_back(url); });
  game.Tap("multiplayer").UntilShown("login/username");
  game.Tap("login/register").Frames(2);
  DivertPages(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:9/quorvel1/register.html"});
  KARVWWWHelper::product_server_root = root;
  game.Tap("login/exit").UntilScene("startscene");
  EXPECT_TRUE(MultiplayClient::Inst->isConnected());
  game.Tap("multiplayer").UntilShown("login/username");
  EXPECT_EQ(lobby.server.Connections(), 1);
  // A server closes a connection on which nobody logs in: the form stays, and logging in connects again.
  lobby.server.Drop();
  game.Until([] { return !MultiplayClient::Inst->isConnected(); });
  // What a return to the front does depends on the login. With nobody logged in the form stays,
  // while further down, after a login, the same signal leads back to the start scene and the user
  // is forgotten.
  game.stage().focus_changed.Raise(true);
  game.Frames(2);
  EXPECT_TRUE(game.Shown("login/username"));
  game.Type("login/username", "liu").Type("login/password", "pw").Tap("login/login");
  UntilSays("Hello, 刘备");
  EXPECT_EQ(lobby.server.Connections(), 2);
  game.UntilShown("room_5");

  // A connection lost meanwhile is noticed when the game comes back to the front.
  lobby.server.Drop();
  game.Until([] { return !MultiplayClient::Inst->isConnected(); });
  game.stage().focus_changed.Raise(true);
  game.UntilScene("startscene");
  EXPECT_FALSE(MultiplayClient::Inst->IsLoggin());
}

TEST_F(Lobby, LogsInByCodeAndForgetsTheCodeOnLogout) {
  // A stored name and code are enough to log in without the form; the password then goes out
  // empty.
  PreferenceStore::Current().SetString(MultiplayL1::DB_AUTH_USERNAME, "liu");
  credentials::Store(MultiplayL1::DB_AUTH_AUTHCODE, FakeLobby::kCode);
  game.Tap("multiplayer");
  UntilSays("Hello, 刘备");
  EXPECT_FALSE(game.Shown("login/username"));
  EXPECT_EQ(Sent(CMD::AUTH).at(0)["password"], "");

  // A room that goes while it is selected takes the selection with it.
  game.UntilShown("room_5").Tap("room_5");
  EXPECT_TRUE(game.CanTap("join"));
  lobby.Remove(5);
  game.Until([&] { return !game.Shown("room_5"); });
  EXPECT_FALSE(game.CanTap("join"));

  game.Tap("logout").UntilScene("startscene");
  // Logging out erases the code, so the next visit has to ask again, but the name is kept and
  // filled in.
  EXPECT_TRUE(credentials::Load(MultiplayL1::DB_AUTH_AUTHCODE).empty());
  game.Tap("multiplayer").UntilShown("login/username");
  EXPECT_EQ(game.Get<InputField>("login/username").Value(), "liu");
}

TEST_F(Lobby, RefusalsLiftTheOverlayAndARefusedCodeOpensTheForm) {
  PreferenceStore::Current().SetString(MultiplayL1::DB_AUTH_USERNAME, "liu");
  credentials::Store(MultiplayL1::DB_AUTH_AUTHCODE, "OLD-CODE");
  // The refused code is erased, so the next visit will not try it again. The name is already
  // filled in from the preferences, which is why just the password is typed.
  game.Tap("multiplayer").UntilShown("login/username");
  EXPECT_TRUE(credentials::Load(MultiplayL1::DB_AUTH_AUTHCODE).empty());
  game.Type("login/password", "pw").Tap("login/login");
  UntilSays("Hello, 刘备");

  lobby.Refuse(CMD::CREATEGAME);
  game.Tap("create").Tap("create_room/attacker_1").Tap("create_room/attacker_1");
  game.Tap("create_room/defender_1").Tap("create_room/defender_1").Tap("create_room/defender_1");
  game.Tap("create_room/ok");
  UntilSays("The room could not be created").Tap("msgbox");
  EXPECT_FALSE(game.Shown("status"));
  EXPECT_TRUE(game.CanTap("create"));

  // A connection dropped before the answer claims nothing: the server may have carried the request out.
  lobby.server.SetScript({});
  game.Tap("room_4").Tap("join").Tap("join_room/attacker_2").UntilShown("status");
  lobby.server.Drop();
  UntilSays("It broke before the server answered.");
  EXPECT_FALSE(game.Says("You could not join the room"));
  EXPECT_FALSE(game.Shown("status"));
  EXPECT_TRUE(game.Shown("confirm"));
}

// The server stops answering for a while, as when it is paused, and then answers all it was asked.
TEST_F(Lobby, ALateRoomListIsSaidAskedAgainAndShownWhenTheServerAnswers) {
  LogIn();
  MultiplayClient::Inst->request_timeout = 2;
  lobby.Pause();
  game.stage().LoadScene(MultiplayL1::kScene);
  UntilSays("The server has not answered yet. The rooms will show as soon as it does.");
  // One request came from the login, so a count of 3 means that at least two were made while the
  // server was paused: the lobby repeats a list it is still waiting for.
  game.Until([&] { return Sent(CMD::GETROOMS).size() >= 3; }, 10);
  EXPECT_FALSE(game.Shown("room_5"));
  lobby.Resume();
  game.UntilShown("room_5");
  game.Until([&] { return !game.Shown("status"); });
  // The resumed server answers several list requests at once, yet the rooms must not be counted
  // twice.
  EXPECT_EQ(game.Get<Text>("hall_game_num").text, "2");
  EXPECT_EQ(game.Get<Text>("my_game_num").text, "1");
  EXPECT_TRUE(game.CanTap("create"));
}

TEST_F(Lobby, ALateCreationIsNeverCalledAFailureAndMakesOneRoom) {
  LogIn();
  game.UntilShown("room_4");
  MultiplayClient::Inst->request_timeout = 2;
  lobby.Pause();
  game.Tap("create").Tap("create_room/attacker_1").Tap("create_room/attacker_1");
  game.Tap("create_room/defender_1").Tap("create_room/defender_1").Tap("create_room/defender_1");
  game.Tap("create_room/ok");
  UntilSays("The server's answer is late.");
  // Six seconds are three times the timeout, so the wording has to hold however long the answer
  // takes. Unlike the list, a creation is not sent again meanwhile, since a second request could
  // open a second room.
  game.Seconds(6);
  EXPECT_FALSE(game.Says("could not be created"));
  EXPECT_TRUE(game.Says("The server's answer is late."));
  EXPECT_FALSE(game.CanTap("create")) << "nothing can be repeated while the answer is awaited";
  lobby.Resume();
  UntilSays("The room is open");
  game.Until([&] { return game.Get<Text>("my_game_num").text == "2"; });
  EXPECT_EQ(Sent(CMD::CREATEGAME).size(), 1u);
  EXPECT_EQ(Sent(CMD::GETROOMS).size(), 2u) << "the lists are asked anew once the server answers";
  game.Seconds(3);
  EXPECT_TRUE(game.CanTap("create"));
}

TEST_F(Lobby, ALostConnectionAHeldBackLoginAndASilentServerAreToldInWords) {
  // A dropped connection is asked about; connecting again opens the lobby anew and logs in by the code.
  LogIn();
  lobby.server.Drop();
  UntilSays("The connection to the server was lost.").Tap("confirm/panel/choice/ok");
  UntilSays("Hello, 刘备");
  EXPECT_EQ(lobby.server.Connections(), 2);
  lobby.server.Drop();
  UntilSays("Connect again?").Tap("confirm/panel/choice/back").UntilScene("startscene");

  // A held-back or busy login is tried again by itself once the seconds named have passed, which it counts down.
  int logins = 0;
  // Answers three logins in turn: throttled with 3 seconds to wait, busy with 1 second, then
  // accepted. Other requests get an empty room list. The user taps login once; the second and
  // third logins are the lobby's own.
  lobby.server.SetScript([&logins](const Json& request) -> std::vector<std::string> {
    const int seq = WireInt(request, "seq");
    if (WireInt(request, "cmd") != static_cast<int>(CMD::AUTH)) {
      return {ScriptedRoomServer::Reply(request, Json{{"rooms", Json::array()}})};
    }
    if (++logins == 3) {
      UserMeta user{.uid = FakeLobby::kUser, .nickname = "刘备", .authcode = FakeLobby::kCode};
      return {ScriptedRoomServer::Reply(request, ToWire(user))};
    }
    const char* why = logins == 1 ? kLoginThrottled : kLoginBusy;
    return {WriteJson(MakeReply(CMD::AUTH, seq, static_cast<int>(WireError::SERVER_BUSY), why,
                                Json{{kRetryAfter, logins == 1 ? 3 : 1}}))};
  });
  // With the code still stored, the lobby would log in by itself and the form would not open.
  credentials::Erase(MultiplayL1::DB_AUTH_AUTHCODE);
  game.Tap("multiplayer").UntilShown("login/username");
  game.Type("login/username", "liu").Type("login/password", "pw").Tap("login/login");
  UntilSays("Too many failed logins. Trying again in 3\u00a0s...");
  // After 1.2 of the 3 seconds, 1.8 remain and 2 is shown, so the countdown rounds up. The
  // expected text has a no-break space before the s and would not match with a plain one.
  game.Seconds(1.2f);
  EXPECT_TRUE(game.Says("Trying again in 2\u00a0s..."));
  UntilSays("The server is busy. Trying again in 1\u00a0s...");
  UntilSays("Hello, 刘备");
  EXPECT_EQ(logins, 3);
  EXPECT_FALSE(game.Shown("msgbox"));
  game.Tap("logout").UntilScene("startscene");
  lobby.server.SetScript({});
  MultiplayClient::Inst->request_timeout = 2;
  game.Tap("multiplayer").UntilShown("login/username");
  game.Type("login/username", "liu").Type("login/password", "pw").Tap("login/login");
  UntilSays("The server did not answer in time.").Tap("msgbox");
  EXPECT_TRUE(game.Shown("login/username"));
}

TEST_F(Lobby, WithoutAServerSaysSoAndGoesBack) {
  // The temporary server is gone by the end of this line, which leaves a port where nothing
  // listens. It has to be set before the tap that opens the lobby.
  ReleaseVersion::Instance().cfg->multiplay->port = ScriptedRoomServer().Port();
  game.Tap("multiplayer");
  UntilSays("The room server cannot be reached").Tap("msgbox").UntilScene("startscene");
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(RoomPanels, ClampTypedNumbersIntoTheirRange) {
  // The columns put max before min. Spaces around a number and a plus sign are accepted, so " +7 "
  // gives 7, and -3 is raised to 1. Text that is no whole number gives the max, as do the empty
  // text, 4x and a lone plus. So does a number too big for an int, even a negative one:
  // -99999999999 gives 60 and not 5.
  const struct {
    std::string text;
    int max, min, stored;
  } cases[] = {{"0", 10, 1, 1},   {"25", 10, 1, 10}, {"abc", 10, 1, 10},         {"3", 60, 5, 5},
               {"", 60, 5, 60},   {"45", 60, 5, 45}, {" +7 ", 10, 1, 7},         {"-3", 10, 1, 1},
               {"4x", 10, 1, 10}, {"+", 10, 1, 10},  {"99999999999", 60, 5, 60}, {"-99999999999", 60, 5, 60}};
  for (const auto& [text, max, min, stored] : cases) {
    EXPECT_EQ(ui_create_room::clampIntInRange(text, max, min), stored) << '"' << text << '"';
  }
}

TEST(RoomPanels, RowsCountTheSidesAndTheTakenSeats) {
  GameDriver game;
  auto& cell = game.Boot().stage().Canvas().Add<hall_room_cell>("cell");
  // Seats run first attacker, first defender, second attacker, second defender, with -1 for closed
  // and 0 for free. So {7, 1, -1, 0} has one attacker's seat against two defenders' seats, and two
  // of the three are taken. In battle a word replaces that count.
  const struct {
    std::vector<int> seats;
    ROOMSTATE state;
    std::string vs, players;
  } cases[] = {{{7, 1, -1, 0}, ROOMSTATE::WAITING, "1/2", "2/3"},
               {{7, 1, -1, 0}, ROOMSTATE::BATTLE, "1/2", "Fighting"},
               {{-1, -1, -1, -1}, ROOMSTATE::WAITING, "0/0", "0/0"}};
  for (const auto& [seats, state, vs, players] : cases) {
    cell.SetRoomInfo(FakeLobby::Room(3, "甲", false, seats, state));
    EXPECT_EQ(cell.m_text_vs->text, vs);
    EXPECT_EQ(cell.m_text_players->text, players);
    EXPECT_EQ(cell.m_text_pub->text, "Private");
  }
}

TEST(RoomPanels, TheDetailDialogListsBothSides) {
  GameDriver game;
  game.Boot();
  // In Chinese the dialog reads in traditional forms.
  Translate::Instance().SetLang(Translate::LANGUAGE::CN_T);
  auto& detail = game.stage().Canvas().Add<ui_room_detail>("detail");
  // 7 and 9 are the attackers, 1 is the computer as first defender, and the free seat 0 leaves an
  // empty line, hence the two line ends after AI. The player's name 刘备 is not turned into
  // traditional forms.
  RoomMeta room = FakeLobby::Room(3, "甲", false, {7, 1, 9, 0}, ROOMSTATE::WAITING);
  Task<bool> joining = detail.open(room, true);
  game.Frames();
  EXPECT_EQ(detail.m_text_title.text, "刘备的房間");
  EXPECT_EQ(detail.m_text_detail.text, "部隊數:6\n回合時間:10分鐘\n攻方：\n刘备\n玩家9\n守方\nAI\n\n");
  EXPECT_TRUE(game.Shown("detail/password"));
  game.Tap("detail/ok");
  EXPECT_TRUE(joining.Done() && joining.Result());
  room.pub = true;
  // The flag chooses between joining, as above, and entering. The room is now public and is being
  // entered, so no password is asked. OK ends the task with true, back with false.
  Task<bool> entering = detail.open(room, false);
  game.Frames();
  EXPECT_FALSE(game.Shown("detail/password"));
  EXPECT_EQ(detail.m_btn_ok->label.text, "進入");
  game.Tap("detail/back");
  EXPECT_TRUE(entering.Done() && !entering.Result());
}

}  // namespace
}  // namespace quorvel
