#include "multiplayer/wire/records.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/records/typed_json.h"

namespace quorvel {

bool RoomMeta::containUser(int userid) const {
  return std::find(userids.begin(), userids.end(), userid) != userids.end();
}

std::string RoomMeta::ToString() const {
  return fmt::format("id={},pub={},hostname={},state={}", roomid, pub, hostname, state);
}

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
  room.userids.resize(kSeats, kSeatClosed);
  room.displaynames.resize(kSeats);
  return room;
}

namespace {

int Whole(const Json& object, const char* key, int fallback = 0) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return fallback;
  const std::int64_t value = typed_json::ReadWhole(*found);
  if (!std::in_range<int>(value)) typed_json::ThrowMisfit("a smaller number");
  return static_cast<int>(value);
}

bool Flag(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && !found->is_null() && typed_json::ReadFlag(*found);
}

std::string Text(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? std::string() : typed_json::ReadText(*found);
}

const Json& Object(const Json& json) {
  if (!json.is_object()) typed_json::ThrowMisfit("an object");
  return json;
}

}  // namespace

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

WireTurn ParseWireTurn(const Json& json) {
  const Json& object = Object(json);
  return {.weather = Whole(object, CMDPARAM_KEY::WEATHER, 1),
          .winddir = Whole(object, CMDPARAM_KEY::WINDDIR),
          .daysremain = Whole(object, CMDPARAM_KEY::DAYSREMAIN),
          .curplayer = Whole(object, CMDPARAM_KEY::CURPLAYERID),
          .timeremain = Whole(object, CMDPARAM_KEY::TURNTIMEREMAIN)};
}

WirePlayer ParseWirePlayer(const Json& json) {
  const Json& object = Object(json);
  return {.online = Flag(object, CMDPARAM_KEY::ONLINE),
          .uid = Whole(object, CMDPARAM_KEY::USERID),
          .nickname = Text(object, CMDPARAM_KEY::NICKNAME),
          .attacker = Flag(object, CMDPARAM_KEY::ATTACKER),
          .assist = Flag(object, CMDPARAM_KEY::ASSIST)};
}

WireArmy ParseWireArmy(const Json& json) {
  const Json& object = Object(json);
  return {.id = Whole(object, CMDPARAM_KEY::ARMYID),
          .uid = Whole(object, CMDPARAM_KEY::USERID),
          .soldiers = Whole(object, CMDPARAM_KEY::SOLIDER),
          .wounded = Whole(object, CMDPARAM_KEY::SHANGBING),
          .acted = Flag(object, CMDPARAM_KEY::ACTED),
          .xy = Whole(object, CMDPARAM_KEY::XY),
          .chaos = Flag(object, CMDPARAM_KEY::CHAOS),
          .formation = Whole(object, CMDPARAM_KEY::FORMAT),
          .dir = Whole(object, CMDPARAM_KEY::DIR),
          .tili = Whole(object, CMDPARAM_KEY::TILI),
          .qili = Whole(object, CMDPARAM_KEY::QILI),
          .dead = Flag(object, CMDPARAM_KEY::DEAD)};
}

}  // namespace quorvel
