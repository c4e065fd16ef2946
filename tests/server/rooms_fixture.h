#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "multiplayer/wire/records.h"
#include "server/rooms/room_server.h"
#include "server/support/room_client.h"

namespace quorvel {

inline void PrintTo(const WireArmy& army, std::ostream* out) { *out << WriteJson(ToWire(army)); }

// The real room server on a free port, with a fresh users' file.
struct RoomsTest : testing::Test {
  static void SetUpTestSuite() {
    if (!world) world = server::World::Load();
  }

  void Start(server::RoomOptions options = {}) {
    options.port = 0;
    options.accounts = folder.path() / "accounts.db";
    options.password_cost = server::PasswordCost::Least();
    if (options.limits.seed == 0) options.limits.seed = 11;
    rooms.reset();
    rooms = std::make_unique<server::RoomServer>(world, options);
  }
  void SetUp() override { Start(); }

  std::unique_ptr<RoomClient> Connect() const { return std::make_unique<RoomClient>(rooms->Port()); }
  std::unique_ptr<RoomClient> LoggedIn(const std::string& name) const {
    auto client = Connect();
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
  std::unique_ptr<server::RoomServer> rooms;
};

// What a client knows of the armies: the room information, then every push applied in order.
struct Mirror {
  void Take(const Json& info) {
    armies.clear();
    for (const Json& army : info["armys"]) armies[army["id"].get<int>()] = ParseWireArmy(army);
    current = WireInt(info["turn"], "cp");
  }

  // Returns the battle command of the push.
  int Apply(const Json& push) {
    const Json& payload = push["payload"];
    const int cmd = WireInt(payload, "cmd");
    if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYNEWDAY)) {
      for (const Json& army : payload["armys"]) armies[army["id"].get<int>()] = ParseWireArmy(army);
      current = WireInt(payload["turn"], "cp");
    }
    if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE)) current = WireInt(payload, "cp");
    if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYGAMEOVER)) over = true;
    if (cmd != static_cast<int>(BATTLE_CMD::NOTIFYATOMACTION)) return cmd;
    for (const Json& atom : payload["aaa"]) {
      WireArmy& army = armies[WireInt(atom, "aid")];
      switch (static_cast<AtomCmd>(WireInt(atom, "cmd"))) {
        case AtomCmd::MOVE:
          army.xy = WireInt(atom, "xy");
          break;
        case AtomCmd::DIR:
          army.dir = WireInt(atom, "dir");
          break;
        case AtomCmd::FORMAT:
          army.formation = WireInt(atom, "fmt");
          break;
        case AtomCmd::ACTED:
          army.acted = WireBool(atom, "act");
          break;
        case AtomCmd::CHAOS:
          army.chaos = WireBool(atom, "chs");
          break;
        case AtomCmd::QILI:
          army.qili = WireInt(atom, "qili");
          break;
        case AtomCmd::HP_CHANGE:
          army.soldiers = WireInt(atom, "so");
          army.wounded = WireInt(atom, "sb");
          army.dead = WireBool(atom, "dd");
          break;
        default:
          break;
      }
    }
    return cmd;
  }

  // The fields that the atoms carry; a confused army's formation is its own business.
  static WireArmy Shown(WireArmy army) {
    army.tili = 0;
    if (army.chaos) army.formation = 0;
    return army;
  }

  std::map<int, WireArmy> armies;
  int current = 0;
  bool over = false;
};

}  // namespace quorvel
