#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/records/stored_fields.h"
#include "engine/base/json.h"
#include "multiplayer/wire/protocol.h"

// The records that the room server and the game exchange. Reading takes what a message holds, ignores unknown keys
// and keeps the defaults of missing ones; a value of the wrong kind throws `JsonError`.
namespace quorvel {

// The logged-in user, as the login reply carries it. `authcode` is a credential: never log it.
struct UserMeta {
  int uid = 0;
  std::string nickname;
  std::vector<int> roomids;
  std::string authcode;
  QUORVEL_STORED_FIELDS(UserMeta, STORED(uid), STORED(nickname), STORED(roomids), STORED(authcode));
};

// One room, as the server describes it.
struct RoomMeta {
  int roomid = 0;
  bool pub = true;
  int armynum = 0;
  int turntime = 0;  // minutes
  std::string hostname;
  int state = static_cast<int>(ROOMSTATE::WAITING);
  std::vector<int> userids = std::vector<int>(kSeats, kSeatFree);
  std::vector<std::string> displaynames = std::vector<std::string>(kSeats);
  int curturn = 0;
  int curturntimeremain = 0;
  std::string curplayername;
  bool observer = false;
  QUORVEL_STORED_FIELDS(RoomMeta, STORED(roomid), STORED(pub), STORED(armynum), STORED(turntime), STORED(hostname),
                        STORED(state), STORED(userids), STORED(displaynames), STORED(curturn),
                        STORED(curturntimeremain), STORED(curplayername), STORED(observer));

  bool containUser(int userid) const;
  // For the log: "id=..,pub=..,hostname=..,state=..".
  std::string ToString() const;
};

// What the create dialog collects. The seat fields are declared in another order than the seats on the wire.
struct MultiplayCreateRoomParam {
  std::string password;
  int armynum = 10;
  int turntime = 10;  // minutes
  bool observer = false;
  int uid_attacker_1 = kSeatFree;
  int uid_attacker_2 = kSeatFree;
  int uid_defender_1 = kSeatFree;
  int uid_defender_2 = kSeatFree;

  // The seats in seat order.
  std::array<int, kSeats> Seats() const;
};

Json ToWire(const UserMeta& user);
Json ToWire(const RoomMeta& room);
UserMeta ParseUserMeta(const Json& json);
RoomMeta ParseRoomMeta(const Json& json);

// The turn record of the room information and of the new-day push.
struct WireTurn {
  int weather = 1;     // "wth"
  int winddir = 0;     // "wd"
  int daysremain = 0;  // "dr"
  int curplayer = 0;   // "cp": the user in turn; 0 nobody
  int timeremain = 0;  // "tr": seconds
};

// One participant of the room information.
struct WirePlayer {
  bool online = false;    // "ol"
  int uid = 0;            // "uid"
  std::string nickname;   // "nn"
  bool attacker = false;  // "att"
  bool assist = false;    // "ass": the second player of its side
};

// One army of the room information and of the new-day push. Its id is its officer's.
struct WireArmy {
  int id = 0;          // "id"
  int uid = 0;         // "uid": the owner
  int soldiers = 0;    // "so"
  int wounded = 0;     // "sb"
  bool acted = false;  // "ac"
  int xy = 0;          // "xy": packed cell, x << 16 | y
  bool chaos = false;  // "hl"
  int formation = 0;   // "zx"
  int dir = 0;         // "dir"
  int tili = 0;        // "tl"
  int qili = 0;        // "ql"
  bool dead = false;   // "dd"

  friend bool operator==(const WireArmy&, const WireArmy&) = default;
};

Json ToWire(const WireTurn& turn);
Json ToWire(const WirePlayer& player);
Json ToWire(const WireArmy& army);
WireTurn ParseWireTurn(const Json& json);
WirePlayer ParseWirePlayer(const Json& json);
WireArmy ParseWireArmy(const Json& json);

}  // namespace quorvel
