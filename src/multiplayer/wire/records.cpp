/*
 * Converts the room server's records between their structs and JSON. Users and rooms go through
 * the generic record conversion, while turns, players and armies are written and read entry by
 * entry under the short keys of CMDPARAM_KEY. For these three, ToWire and the matching parser must
 * name the same keys, since a key that one side lacks is read as a fallback without an error.
 */
#include "multiplayer/wire/records.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/records/typed_json.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {

// The list also holds the seat values -1, 0 and 1, so the answer concerns a user only for ids from
// kFirstUserId up; 0 would ask for a free seat.
bool RoomMeta::containUser(int userid) const {
  return std::find(userids.begin(), userids.end(), userid) != userids.end();
}

std::string RoomMeta::ToString() const {
  return fmt::format("id={},pub={},hostname={},state={}", roomid, pub, hostname, state);
}

// Attackers and defenders alternate, as in the Seat enum, so index 2 is the second attacker and
// not the first defender.
std::array<int, kSeats> MultiplayCreateRoomParam::Seats() const {
  return {uid_attacker_1, uid_defender_1, uid_attacker_2, uid_defender_2};
}

Json ToWire(const UserMeta& user) { return ToJsonValue(user); }
Json ToWire(const RoomMeta& room) { return ToJsonValue(room); }

UserMeta ParseUserMeta(const Json& json) {
  UserMeta user;
  if (!json.is_null()) ReadJsonValue(json, user);
  return user;
}

RoomMeta ParseRoomMeta(const Json& json) {
  RoomMeta room;
  if (!json.is_null()) ReadJsonValue(json, room);
  // Makes both lists exactly four long, so that every seat index is valid whatever the message
  // held. User ids 5, 0 become 5, 0, -1, -1, the added seats being closed, and a longer list loses
  // its tail.
  room.userids.resize(kSeats, kSeatClosed);
  room.displaynames.resize(kSeats);
  return room;
}

Json ToWire(const WireTurn& turn) {
  return Json{{CMDPARAM_KEY::WEATHER, turn.weather},
              {CMDPARAM_KEY::WINDDIR, turn.winddir},
              {CMDPARAM_KEY::DAYSREMAIN, turn.daysremain},
              {CMDPARAM_KEY::CURPLAYERID, turn.curplayer},
              {CMDPARAM_KEY::TURNTIMEREMAIN, turn.timeremain}};
}

Json ToWire(const WirePlayer& player) {
  return Json{{CMDPARAM_KEY::ONLINE, player.online},
              {CMDPARAM_KEY::USERID, player.uid},
              {CMDPARAM_KEY::NICKNAME, player.nickname},
              {CMDPARAM_KEY::ATTACKER, player.attacker},
              {CMDPARAM_KEY::ASSIST, player.assist}};
}

Json ToWire(const WireArmy& army) {
  return Json{{CMDPARAM_KEY::ARMYID, army.id},        {CMDPARAM_KEY::USERID, army.uid},
              {CMDPARAM_KEY::SOLIDER, army.soldiers}, {CMDPARAM_KEY::SHANGBING, army.wounded},
              {CMDPARAM_KEY::ACTED, army.acted},      {CMDPARAM_KEY::XY, army.xy},
              {CMDPARAM_KEY::CHAOS, army.chaos},      {CMDPARAM_KEY::FORMAT, army.formation},
              {CMDPARAM_KEY::DIR, army.dir},          {CMDPARAM_KEY::TILI, army.tili},
              {CMDPARAM_KEY::QILI, army.qili},        {CMDPARAM_KEY::DEAD, army.dead}};
}

// Unlike the user and room parsers, this one and the two below throw on null, as on any other
// non-object. A missing entry gives 0, except for the weather, which gives 1.
WireTurn ParseWireTurn(const Json& json) {
  return {.weather = ReadWireInt(json, CMDPARAM_KEY::WEATHER, 1),
          .winddir = ReadWireInt(json, CMDPARAM_KEY::WINDDIR),
          .daysremain = ReadWireInt(json, CMDPARAM_KEY::DAYSREMAIN),
          .curplayer = ReadWireInt(json, CMDPARAM_KEY::CURPLAYERID),
          .timeremain = ReadWireInt(json, CMDPARAM_KEY::TURNTIMEREMAIN)};
}

WirePlayer ParseWirePlayer(const Json& json) {
  return {.online = ReadWireBool(json, CMDPARAM_KEY::ONLINE),
          .uid = ReadWireInt(json, CMDPARAM_KEY::USERID),
          .nickname = ReadWireText(json, CMDPARAM_KEY::NICKNAME),
          .attacker = ReadWireBool(json, CMDPARAM_KEY::ATTACKER),
          .assist = ReadWireBool(json, CMDPARAM_KEY::ASSIST)};
}

// One entry of the wrong kind throws and so rejects the whole army, while missing entries read as
// 0 or false. The initializers must stay in the order of the struct's fields, or the code does not
// compile.
WireArmy ParseWireArmy(const Json& json) {
  return {.id = ReadWireInt(json, CMDPARAM_KEY::ARMYID),
          .uid = ReadWireInt(json, CMDPARAM_KEY::USERID),
          .soldiers = ReadWireInt(json, CMDPARAM_KEY::SOLIDER),
          .wounded = ReadWireInt(json, CMDPARAM_KEY::SHANGBING),
          .acted = ReadWireBool(json, CMDPARAM_KEY::ACTED),
          .xy = ReadWireInt(json, CMDPARAM_KEY::XY),
          .chaos = ReadWireBool(json, CMDPARAM_KEY::CHAOS),
          .formation = ReadWireInt(json, CMDPARAM_KEY::FORMAT),
          .dir = ReadWireInt(json, CMDPARAM_KEY::DIR),
          .tili = ReadWireInt(json, CMDPARAM_KEY::TILI),
          .qili = ReadWireInt(json, CMDPARAM_KEY::QILI),
          .dead = ReadWireBool(json, CMDPARAM_KEY::DEAD)};
}

}  // namespace quorvel
