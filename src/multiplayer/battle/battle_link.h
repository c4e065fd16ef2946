#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/json.h"

namespace quorvel {

// What the networked battle needs of the room server's connection. The game joins it to the lobby's connection; a
// test puts a scripted room in its place.
class BattleLink {
 public:
  virtual ~BattleLink() = default;

  // Sends a battle message of the room, given as its "payload" without "rid". Gives a number by which its reply
  // will be known, or 0 when nothing could be sent.
  virtual int Send(int roomid, Json command) = 0;
  // The logged-in user, or 0.
  virtual int UserId() const = 0;

  // Set by the battle while it lives: every server message, the reply to a request (with an `rc` other than 0 for
  // a refusal, or for a request that failed without a reply), and a broken connection.
  std::function<void(const Json& message)> on_message;
  std::function<void(int request, int rc, const Json& payload)> on_reply;
  std::function<void(int code, const std::string& text)> on_error;
  // A request that had no reply in time: the server may still carry it out, and its reply still comes to
  // `on_reply` when it does.
  std::function<void(int request)> on_late;
};

}  // namespace quorvel
