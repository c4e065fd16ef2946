/*
 * Parses a server reply and turns both malformed JSON and a missing "rc" into an empty result.
 */
#include "menus/server_reply.h"

#include <limits>

#include "core/records/record_json.h"
#include "engine/base/engine_log.h"

namespace quorvel {

std::optional<KARVWWWResponse> ReadServerReply(std::string_view body) {
  // Serves as the mark for "not set", so a real code of this value would be refused too.
  constexpr int kNoCode = std::numeric_limits<int>::min();
  KARVWWWResponse reply{.rc = kNoCode};
  try {
    ReadJson(body, reply);
  } catch (const JsonError& error) {
    LogInfo(std::string("unreadable reply: ") + error.what());
    return std::nullopt;
  }
  if (reply.rc == kNoCode) return std::nullopt;
  return reply;
}

}  // namespace quorvel
