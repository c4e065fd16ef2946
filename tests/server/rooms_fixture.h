/*
 * Test fixture that runs a real room server for each test and hands out clients that talk to it
 * over TCP. `SetUpTestSuite` loads the world once and every server started here shares it, while
 * the log, the folder and the server belong to one test. `Start` runs before each test body, and a
 * test may call it again with other options.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "multiplayer/wire/records.h"
#include "server/rooms/room_server.h"
#include "server/support/army_mirror.h"
#include "server/support/room_client.h"

namespace quorvel {

// GoogleTest finds this by argument lookup, so a failed comparison of armies prints their JSON.
inline void PrintTo(const WireArmy& army, std::ostream* out) { *out << WriteJson(ToWire(army)); }

// The real room server on a free port, with a fresh users' file.
struct RoomsTest : testing::Test {
  static void SetUpTestSuite() {
    // Runs once per suite, and suites derived from this fixture share the static, so only the
    // first one loads.
    if (!world) world = server::World::Load();
  }

  void Start(server::RoomOptions options = {}) {
    options.port = 0;
    options.accounts = folder.path() / "accounts.db";
    options.password_cost = server::PasswordCost::Least();
    if (options.limits.seed == 0) options.limits.seed = 11;
    // The old server must be gone before the next one opens the same accounts file; the folder
    // outlives both, so a second `Start` in a test meets the accounts already there.
    rooms.reset();
    rooms = std::make_unique<server::RoomServer>(world, options);
  }
  void SetUp() override { Start(); }

  std::unique_ptr<RoomClient> Connect() const { return std::make_unique<RoomClient>(rooms->Port()); }
  std::unique_ptr<RoomClient> LoggedIn(const std::string& name) const {
    auto client = Connect();
    // `ASSERT_EQ` cannot be used in a function that returns a value, so a failed login is recorded
    // and the client is returned all the same.
    EXPECT_EQ(WireInt(client->Login(name, "secret of " + name), "rc", -1), 0);
    return client;
  }
  // The id of a new room, or 0.
  static int Create(RoomClient& client, std::vector<int> seats, const std::string& password = "", int armies = 2) {
    const Json reply = client.Request(
        CMD::CREATEGAME,
        Json{{"password", password}, {"armynum", armies}, {"turntime", 5}, {"observer", false}, {"userids", seats}});
    return WireInt(reply, "rc", -1) == 0 ? WireInt(reply["payload"], "roomid") : 0;
  }
  static int Rc(const Json& reply) { return WireInt(reply, "rc", -1); }
  static int Err(const Json& reply) { return WireInt(reply["payload"], "err", -1); }

  static inline std::shared_ptr<const server::World> world;
  LogCapture log;
  TemporaryFolder folder;
  // Declared last and so destroyed first, while the folder and the log still exist.
  std::unique_ptr<server::RoomServer> rooms;
};

}  // namespace quorvel
