#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "drivers/game/game_driver.h"
#include "multiplayer/battle/multiplayer_l2.h"

namespace quorvel {

// A room server in the test's hands for the networked battle: it keeps what the battle sends and answers only when
// told. While it lives, every battle scene that starts talks to it.
class FakeRoom {
 public:
  struct Message {
    int request = 0;
    Json command;
  };

  explicit FakeRoom(int uid);
  ~FakeRoom();
  FakeRoom(const FakeRoom&) = delete;
  FakeRoom& operator=(const FakeRoom&) = delete;

  // Everything sent since the last `Clear`, and those of one battle command.
  const std::vector<Message>& AllSent() const { return sent_; }
  std::vector<Message> Sent(BATTLE_CMD cmd) const;
  // The only request of that command; fails the test when there is not exactly one.
  FakeRoom::Message Only(BATTLE_CMD cmd) const;
  void Clear() { sent_.clear(); }

  void Reply(int request, Json payload, int rc = 0);
  // Answers the last request of that command.
  void Answer(BATTLE_CMD cmd, Json payload, int rc = 0);
  // A battle push, as the server sends it ("seq" 0).
  void Push(Json payload);
  void Break(int code, const std::string& text);
  // Says that a request had no reply in time; its reply may still follow.
  void Late(int request);

  int uid;

 private:
  class Link;

  std::vector<FakeRoom::Message> sent_;
  Link* link_ = nullptr;
  int last_request_ = 0;
};

// A field to fight on: a city of story 2 with a battle map, and a line of open cells on it.
struct Ground {
  int city = 0;
  std::vector<GRIDXY> line;
};
// Of the story in play; the line holds at least `cells` plain cells side by side.
Ground FindGround(int cells);

// The room information of a battle on `city`.
Json RoomInfo(int city, const std::vector<WirePlayer>& players, const std::vector<WireArmy>& armies, WireTurn turn,
              std::vector<int> tiles = {});
WireArmy ArmyAt(int id, int uid, GRIDXY cell, int soldiers = 3000);

// Loads the battle scene and lets it ask for the room.
MultiplayerL2& EnterBattle(GameDriver& game);

}  // namespace quorvel
