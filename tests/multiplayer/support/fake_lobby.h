/*
 * Plays the room server's side of the lobby protocol from rooms held in memory, so that tests meet
 * known rooms and chosen refusals. Each message read by `server` runs the script on that server's
 * thread, which holds it while paused or passes it to `Answer`, whose texts go back to the client.
 * Tests steer it from their own thread, so `mutex_` guards the state between them. `Answer` takes
 * that lock itself, so its callers must have released it.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "multiplayer/support/scripted_room_server.h"
#include "multiplayer/wire/records.h"

namespace quorvel {

// A room server that keeps rooms: the user "liu" logs in with the password "pw" or the code it gets, creates,
// joins and quits rooms, and every change is pushed back as the real server does.
class FakeLobby {
 public:
  static constexpr int kUser = 7;
  static constexpr const char* kCode = "CODE-1";

  FakeLobby() {
    rooms_ = {Room(4, "曹操", true, {9, kSeatComputer, kSeatFree, kSeatClosed}, ROOMSTATE::WAITING),
              Room(5, "孫權", false, {11, kSeatComputer, kSeatFree, kSeatFree}, ROOMSTATE::WAITING),
              Room(6, "刘备", true, {kUser, kSeatComputer, 12, kSeatComputer}, ROOMSTATE::BATTLE)};
    rooms_[1].observer = true;
    // Set after the rooms are filled, since the server's thread may run the script from here on.
    server.SetScript([this](const Json& request) {
      {
        const std::scoped_lock lock(mutex_);
        if (paused_) {
          held_.push_back(request);
          return std::vector<std::string>{};
        }
      }
      return Answer(request);
    });
  }

  // Answers nothing, as a server that stops; `Resume` answers all that came meanwhile, in order.
  void Pause() {
    const std::scoped_lock lock(mutex_);
    paused_ = true;
  }
  // Holds back the next logins by password, each asked to wait that long.
  void HoldBackLogins(int logins, int seconds) {
    const std::scoped_lock lock(mutex_);
    held_back_ = logins;
    hold_seconds_ = seconds;
  }
  void Resume() {
    std::vector<Json> held;
    {
      const std::scoped_lock lock(mutex_);
      paused_ = false;
      held = std::exchange(held_, {});
    }
    // Held requests are answered from the rooms as they stand now: a join for a room removed
    // during the pause gets rc 4.
    for (const Json& request : held) {
      for (std::string& text : Answer(request)) server.Push(std::move(text));
    }
  }

  static RoomMeta Room(int id, std::string host, bool pub, std::vector<int> seats, ROOMSTATE state) {
    RoomMeta room;
    room.roomid = id;
    room.hostname = std::move(host);
    room.pub = pub;
    room.armynum = 6;
    room.turntime = 10;
    room.state = static_cast<int>(state);
    room.userids = std::move(seats);
    // Names are written by index, so `seats` may hold no more entries than `displaynames`.
    for (std::size_t i = 0; i < room.userids.size(); ++i) room.displaynames[i] = Name(room.userids[i]);
    return room;
  }

  static std::string Name(int uid) {
    if (uid == kSeatComputer) return "AI";
    if (uid <= kSeatFree) return "";
    return uid == kUser ? "刘备" : "玩家" + std::to_string(uid);
  }

  // Pushes a change of its own, as when another player acts.
  void Remove(int roomid) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(rooms_, [roomid](const RoomMeta& room) { return room.roomid == roomid; });
    // `Push` only posts to the server's thread, so calling it under the lock does not wait for a
    // script that wants `mutex_`. It goes out even if no room had this id.
    server.Push(WriteJson(MakePush(CMD::NOTIFYROONSTATECHANGE, Json{{"change", 3}, {"rid", roomid}})));
  }
  // Refuses every later request of this kind.
  void Refuse(CMD cmd) {
    const std::scoped_lock lock(mutex_);
    refused_.push_back(static_cast<int>(cmd));
  }

  // The hosts' and players' names of the rooms.
  std::vector<std::string> Nicknames() {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> names;
    for (const RoomMeta& room : rooms_) {
      names.push_back(room.hostname);
      names.insert(names.end(), room.displaynames.begin(), room.displaynames.end());
    }
    return names;
  }

  ScriptedRoomServer server;

 private:
  std::vector<std::string> Answer(const Json& request) {
    const std::scoped_lock lock(mutex_);
    const int cmd = WireInt(request, "cmd");
    // Tested before the switch, so a refused request changes no room and uses up no held-back
    // login.
    if (std::ranges::count(refused_, cmd) > 0) return {ScriptedRoomServer::Reply(request, Json(), 9)};
    switch (static_cast<CMD>(cmd)) {
      case CMD::AUTH: {
        // After `HoldBackLogins(2, 30)` the next two password logins, right or wrong, get
        // SERVER_BUSY with 30 under `kRetryAfter`, and the third is checked. A login by code alone
        // passes.
        if (held_back_ > 0 && !WireText(request, "password").empty()) {
          --held_back_;
          return {WriteJson(MakeReply(CMD::AUTH, WireInt(request, "seq"), static_cast<int>(WireError::SERVER_BUSY),
                                      kLoginThrottled, Json{{kRetryAfter, hold_seconds_}}))};
        }
        const bool by_password = WireText(request, "password") == "pw";
        const bool by_code = WireText(request, "authcode") == kCode;
        if (WireText(request, "username") != "liu" || !(by_password || by_code)) {
          return {ScriptedRoomServer::Reply(request, Json(), 2)};
        }
        UserMeta user{.uid = kUser, .nickname = "刘备", .authcode = kCode};
        return {ScriptedRoomServer::Reply(request, ToWire(user))};
      }
      case CMD::GETROOMS: {
        Json list = Json::array();
        for (const RoomMeta& room : rooms_) list.push_back(ToWire(room));
        return {ScriptedRoomServer::Reply(request, Json{{"rooms", list}})};
      }
      case CMD::CREATEGAME: {
        std::vector<int> seats = request["userids"].get<std::vector<int>>();
        // New ids start at 20, clear of rooms 4 to 6. An empty password makes the room public.
        RoomMeta room = Room(next_id_++, "刘备", WireText(request, "password").empty(), seats, ROOMSTATE::WAITING);
        room.armynum = WireInt(request, "armynum");
        room.turntime = WireInt(request, "turntime");
        rooms_.push_back(room);
        return {ScriptedRoomServer::Reply(request, Json::object()), Change(1, room)};
      }
      case CMD::JOINGAME: {
        RoomMeta* room = Find(WireInt(request, "roomid"));
        const int pos = WireInt(request, "pos", -1);
        // The order matters: the room is tested before it is read, and `pos` before it indexes. A
        // request without `pos` gets -1 and is refused. A private room opens with "secret",
        // whatever password it was created with.
        if (!room || pos < 0 || pos >= kSeats || room->userids[pos] != kSeatFree ||
            (!room->pub && WireText(request, "password") != "secret")) {
          return {ScriptedRoomServer::Reply(request, Json(), 4)};
        }
        room->userids[pos] = kUser;
        room->displaynames[pos] = Name(kUser);
        // The state is left alone: room 4 still says WAITING after its last free seat, pos 2, is
        // taken.
        return {ScriptedRoomServer::Reply(request, Json::object()), Change(2, *room)};
      }
      case CMD::QUITGAME: {
        RoomMeta* room = Find(WireInt(request, "roomid"));
        if (!room || !room->containUser(kUser)) return {ScriptedRoomServer::Reply(request, Json(), 5)};
        // Frees every seat the user holds, and the room stays in the list.
        std::ranges::replace(room->userids, kUser, kSeatFree);
        return {ScriptedRoomServer::Reply(request, Json::object()), Change(2, *room)};
      }
      default:
        return {ScriptedRoomServer::Reply(request, Json(), 1)};
    }
  }

  static std::string Change(int change, const RoomMeta& room) {
    return WriteJson(MakePush(CMD::NOTIFYROONSTATECHANGE, Json{{"change", change}, {"room", ToWire(room)}}));
  }

  // The pointer goes into `rooms_`, so use it only under the lock and before a room is added or
  // erased.
  RoomMeta* Find(int roomid) {
    const auto found = std::ranges::find(rooms_, roomid, &RoomMeta::roomid);
    return found == rooms_.end() ? nullptr : &*found;
  }

  std::mutex mutex_;
  std::vector<RoomMeta> rooms_;
  std::vector<int> refused_;
  bool paused_ = false;
  int held_back_ = 0, hold_seconds_ = 0;
  std::vector<Json> held_;
  int next_id_ = 20;
};

}  // namespace quorvel
