#pragma once

#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/json.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {

// A bare client of the room server over loopback TCP, as the tests speak to it. Pushes that arrive while it waits
// for a reply are kept for `NextPush`.
class RoomClient {
 public:
  // From `source`, an address of this machine such as 127.0.0.2, when one is given.
  explicit RoomClient(int port, const std::string& source = "");
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  // Writes raw bytes.
  void SendBytes(const std::string& bytes);
  // Writes `chunk` again and again until the server closes the connection, `most` bytes are written or the time is
  // over; the bytes written.
  std::size_t SendUntilClosed(const std::string& chunk, std::size_t most, double seconds);
  // Sends a request and waits for its reply; throws when the server closes first or takes too long.
  Json Request(CMD cmd, Json entries);
  // A battle request: the payload gets "rid".
  Json Battle(int rid, BATTLE_CMD cmd, Json entries = Json::object());
  Json Login(const std::string& name, const std::string& password, const std::string& code = "");

  // The next push, or none within the time.
  std::optional<Json> NextPush(double seconds = 2);
  // The next push with this "cmd", passing over others; for BATTLEMSG also with this battle command.
  std::optional<Json> Await(CMD cmd, int battle_cmd = 0, double seconds = 5);
  std::deque<Json>& Pushes() { return pushes_; }
  // Whether the server has closed the connection, waiting up to the time.
  bool ClosedByServer(double seconds = 2);

  int uid = 0;
  std::string code;

 private:
  // Reads until a message is complete, or the time is over.
  std::optional<Json> Receive(double seconds);

  int socket_ = -1;
  int seq_ = 1;
  MessageSplitter splitter_{std::size_t{64} << 20};
  std::deque<std::string> ready_;
  std::deque<Json> pushes_;
  bool closed_ = false;
};

}  // namespace quorvel
