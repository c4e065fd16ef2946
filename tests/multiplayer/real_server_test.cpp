#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "core/services/release_version.h"
#include "engine/platform/credentials.h"
#include "engine/platform/preference_store.h"
#include "menus/support/menu_fixtures.h"
#include "multiplayer/lobby/lobby.h"
#include "server/rooms/room_server.h"
#include "server/support/room_client.h"

// The lobby against the real room server on this machine, by taps.
namespace quorvel {
namespace {

class RealRoomServer : public testing::Test {
 protected:
  RealRoomServer() {
    credentials::UseMemoryOnly();
    server::RoomOptions options;
    options.port = 0;
    options.accounts = folder.path() / "accounts.db";
    options.password_cost = server::PasswordCost::Least();
    options.limits.seed = 11;
    rooms = std::make_unique<server::RoomServer>(server::World::Load(), options);
    game.Boot();
    game.stage().RegisterScene("multiplayl2", [](Node&) {});
    ReleaseVersion::Instance().cfg = ServerCfg{.multiplay = ServerMultiplay{"127.0.0.1", rooms->Port()}};
    game.awaits_network = [] { return MultiplayClient::Inst && MultiplayClient::Inst->AwaitsNetwork(); };
    EnterMenus(game);
  }
  ~RealRoomServer() override { credentials::UseMemoryOnly(); }

  GameDriver& UntilSays(const std::string& words) {
    game.Until([&] { return game.Says(words); });
    return game;
  }
  void LogIn(const std::string& name, const std::string& password) {
    game.Tap("multiplayer").UntilShown("login/username");
    game.Type("login/username", name).Type("login/password", password).Tap("login/login");
    UntilSays("Hello, " + name);
  }

  TemporaryFolder folder;
  std::unique_ptr<server::RoomServer> rooms;
  GameDriver game;
};

TEST_F(RealRoomServer, LogsInCreatesAndJoinsRoomsByTaps) {
  // The first password login makes the account; the wrong password is refused afterwards.
  LogIn("guan", "green dragon");
  const std::string code = credentials::Load(MultiplayL1::DB_AUTH_AUTHCODE);
  EXPECT_FALSE(code.empty());
  game.Tap("logout").UntilScene("startscene");
  game.Tap("multiplayer").UntilShown("login/username");
  game.Type("login/password", "red hare").Tap("login/login");
  UntilSays("Wrong user name or password").Tap("msgbox");
  game.Type("login/password", "green dragon").Tap("login/login");
  UntilSays("Hello, guan");

  // Another player opens a room with a free second seat, and the room comes to the lobby by its push.
  RoomClient zhang(rooms->Port());
  ASSERT_EQ(WireInt(zhang.Login("zhang", "serpent spear"), "rc", -1), 0);
  const Json made =
      zhang.Request(CMD::CREATEGAME, Json{{"password", ""},
                                          {"armynum", 2},
                                          {"turntime", 5},
                                          {"observer", false},
                                          {"userids", {zhang.uid, kSeatComputer, kSeatFree, kSeatClosed}}});
  ASSERT_EQ(WireInt(made, "rc", -1), 0);
  const int theirs = WireInt(made["payload"], "roomid");
  const std::string row = "room_" + std::to_string(theirs);
  game.UntilShown(row).Tap(row).Tap("join").UntilShown("join_room/attacker_2");
  EXPECT_FALSE(game.CanTap("join_room/attacker_1") || game.CanTap("join_room/defender_2"));
  game.Tap("join_room/attacker_2");
  UntilSays("You have joined the room");
  // No seat is free any more: the battle runs, and the room can be entered from the user's list.
  game.Tap("my_list").UntilShown(row).Tap(row);
  game.Until([&] { return game.CanTap("enter"); });

  // A room of one's own with the computer across starts at once as well.
  game.Seconds(3).Tap("create").UntilShown("create_room/attacker_1");
  game.Tap("create_room/attacker_1").Tap("create_room/attacker_1");
  game.Tap("create_room/defender_1").Tap("create_room/defender_1").Tap("create_room/defender_1");
  game.Tap("create_room/attacker_2").Tap("create_room/defender_2").Tap("create_room/ok");
  UntilSays("The room is open");
  game.Until([&] { return game.Get<Text>("my_game_num").text == "2"; });

  game.Seconds(3).Tap(row).Tap("enter").UntilScene("multiplayl2");
  EXPECT_EQ(BattleRoom::RoomId, theirs);
}

TEST_F(RealRoomServer, KeepsTheLoginAcrossVisitsAndLogsInByTheStoredCode) {
  LogIn("zhao", "dragon courage");
  game.Tap("back").UntilScene("startscene");
  // The next visit finds the client connected and logged in: no new login.
  game.Tap("multiplayer");
  UntilSays("Hello, zhao");
  game.Tap("back").UntilScene("startscene");

  // A new run of the game logs in by the stored code.
  MultiplayClient::Inst->logout();
  game.Tap("multiplayer");
  UntilSays("Hello, zhao");
  EXPECT_FALSE(game.Shown("login/username"));
}

}  // namespace
}  // namespace quorvel
