#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "multiplayer/wire/protocol.h"

// Messages of the room server's connection: one JSON object each, with "cmd", "seq", "rc", "err", "payload" and
// an optional "payloadtype".
namespace quorvel {

// A request: the operation's own entries, then "seq" and "cmd".
Json MakeRequest(Json entries, int seq, CMD cmd);
// A reply to the request `seq`; "err" only when `rc` is not 0.
Json MakeReply(CMD cmd, int seq, int rc, std::string_view err, Json payload);
// A message that answers nothing: "seq" 0.
Json MakePush(CMD cmd, Json payload);

// Replaces "payload" by the Base64 text of its zlib-compressed JSON and sets "payloadtype" "c".
void CompressPayload(Json& message);
// Undoes `CompressPayload`: "payload" becomes the inflated object, or null when it is no object or damaged.
// Returns false for damaged data. A message without "payloadtype" "c" is left alone.
bool InflatePayload(Json& message, std::size_t limit);

// Read an entry of an object: an integer is a number or a numeric text. A missing or null entry gives `fallback`;
// an object that is none, or a value of another kind, throws `JsonError`.
int ReadWireInt(const Json& object, const char* key, int fallback = 0);
bool ReadWireBool(const Json& object, const char* key, bool fallback = false);
std::string ReadWireText(const Json& object, const char* key);
// The same, for messages from outside: whatever does not fit gives `fallback` too.
int WireInt(const Json& object, const char* key, int fallback = 0);
bool WireBool(const Json& object, const char* key, bool fallback = false);
std::string WireText(const Json& object, const char* key);

// Cuts a byte stream into messages at the end of each top-level JSON object, so that neither a read holding part of
// a message nor one holding several loses anything. Bytes outside an object come out as pieces of their own, which
// then fail to parse. An object longer than `max_bytes` is dropped whole and counted; a reader that would rather not
// read the rest of it sees `Skipping` as soon as it passes the limit.
class MessageSplitter {
 public:
  explicit MessageSplitter(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  // The messages completed by `bytes`, in order.
  std::vector<std::string> Feed(std::string_view bytes);
  int DroppedOversize() const { return dropped_; }
  // Whether the unfinished message has passed `max_bytes`, and its bytes are being skipped.
  bool Skipping() const { return oversize_; }
  // Bytes held or skipped of an unfinished message.
  std::size_t Pending() const { return current_.size() + skipped_; }

 private:
  void Finish(std::vector<std::string>& out);

  std::size_t max_bytes_;
  std::string current_;
  int depth_ = 0;
  bool in_text_ = false;
  bool escaped_ = false;
  bool garbage_ = false;   // collecting bytes outside an object
  bool oversize_ = false;  // skipping the rest of a too long object
  std::size_t skipped_ = 0;
  int dropped_ = 0;
};

}  // namespace quorvel
