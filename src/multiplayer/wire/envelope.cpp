/*
 * Builds the JSON messages of the room server's connection, packs and unpacks their payloads,
 * reads typed entries from them and cuts a byte stream into single messages. The functions keep
 * nothing between calls, while the splitter carries its depth, text and skipping state from one
 * Feed to the next. A compressed payload has to pass through InflatePayload before its entries can
 * be read.
 */
#include "multiplayer/wire/envelope.h"

#include <nlohmann/json.hpp>

#include "core/records/typed_json.h"
#include "core/storage/encoding.h"

namespace quorvel {

// The two header entries are written last, so they replace any entry of the same name in
// `entries`. Null or any other non-object starts as an empty object, because a string key cannot
// index an array or a number.
Json MakeRequest(Json entries, int seq, CMD cmd) {
  if (!entries.is_object()) entries = Json::object();
  entries["seq"] = seq;
  entries["cmd"] = static_cast<int>(cmd);
  return entries;
}

Json MakeReply(CMD cmd, int seq, int rc, std::string_view err, Json payload) {
  Json reply{{"cmd", static_cast<int>(cmd)}, {"seq", seq}, {"rc", rc}};
  if (rc != 0) reply["err"] = std::string(err);
  reply["payload"] = std::move(payload);
  return reply;
}

Json MakePush(CMD cmd, Json payload) { return MakeReply(cmd, 0, 0, {}, std::move(payload)); }

void CompressPayload(Json& message) {
  message["payload"] = Base64encode(CompressUtil::CompressBytes(WriteJson(message["payload"])));
  message["payloadtype"] = "c";
}

// Call it once per message: "payloadtype" stays "c", so a second call would find an object where
// it expects text, replace it by null and return false.
bool InflatePayload(Json& message, std::size_t limit) {
  const auto type = message.find("payloadtype");
  if (type == message.end() || !type->is_string() || type->get_ref<const std::string&>() != "c") return true;
  Json& payload = message["payload"];
  try {
    Json inflated = ParseJson(CompressUtil::DecompressBytes(Base64decode(payload.get<std::string>()), limit));
    payload = inflated.is_object() ? std::move(inflated) : Json();
    return true;
  } catch (const std::exception&) {
    payload = Json();
    return false;
  }
}

namespace {

// The entry, or nothing when it is missing or null.
const Json* Entry(const Json& object, const char* key) {
  if (!object.is_object()) typed_json::ThrowMisfit("an object");
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Catches JsonError and nothing else, so an exception of another kind still reaches the caller.
template <class T, class Read>
T OrFallback(T fallback, Read read) {
  try {
    return read();
  } catch (const JsonError&) {
    return fallback;
  }
}

}  // namespace

int ReadWireInt(const Json& object, const char* key, int fallback) {
  const Json* entry = Entry(object, key);
  if (!entry) return fallback;
  const std::int64_t value = typed_json::ReadWhole(*entry);
  // Without this check 3000000000, which fits 64 bits, would turn into a negative int in the cast.
  if (!std::in_range<int>(value)) typed_json::ThrowMisfit("a smaller number");
  return static_cast<int>(value);
}

bool ReadWireBool(const Json& object, const char* key, bool fallback) {
  const Json* entry = Entry(object, key);
  return entry ? typed_json::ReadFlag(*entry) : fallback;
}

std::string ReadWireText(const Json& object, const char* key) {
  const Json* entry = Entry(object, key);
  return entry ? typed_json::ReadText(*entry) : std::string();
}

int WireInt(const Json& object, const char* key, int fallback) {
  return OrFallback(fallback, [&] { return ReadWireInt(object, key, fallback); });
}

bool WireBool(const Json& object, const char* key, bool fallback) {
  return OrFallback(fallback, [&] { return ReadWireBool(object, key, fallback); });
}

std::string WireText(const Json& object, const char* key) {
  return OrFallback(std::string(), [&] { return ReadWireText(object, key); });
}

std::vector<std::string> MessageSplitter::Feed(std::string_view bytes) {
  std::vector<std::string> out;
  for (const char byte : bytes) {
    if (depth_ == 0) {
      if (byte == '{') {
        // Stray bytes end where an object begins: "xx{}" gives "xx" and then "{}".
        if (garbage_) Finish(out);
        depth_ = 1;
        current_ += byte;
      } else if (byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t') {
        if (garbage_) current_ += byte;
      } else {
        garbage_ = true;
        if (current_.size() < max_bytes_) current_ += byte;
      }
      continue;
    }
    if (oversize_) {
      ++skipped_;
    } else {
      current_ += byte;
    }
    if (in_text_) {
      if (escaped_) {
        escaped_ = false;
      } else if (byte == '\\') {
        escaped_ = true;
      } else if (byte == '"') {
        in_text_ = false;
      }
    } else if (byte == '"') {
      in_text_ = true;
    } else if (byte == '{' || byte == '[') {
      ++depth_;
    } else if (byte == '}' || byte == ']') {
      if (--depth_ == 0) {
        if (oversize_) {
          oversize_ = false;
          skipped_ = 0;
          ++dropped_;
        } else {
          out.push_back(std::move(current_));
        }
        current_.clear();
        continue;
      }
    }
    if (!oversize_ && current_.size() > max_bytes_) {
      oversize_ = true;
      skipped_ = current_.size();
      current_.clear();
    }
  }
  // Nothing marks the end of stray bytes, so they leave with the read that brought them, and a run
  // split over two reads gives two pieces.
  if (garbage_) Finish(out);
  return out;
}

void MessageSplitter::Finish(std::vector<std::string>& out) {
  out.push_back(std::move(current_));
  current_.clear();
  garbage_ = false;
}

}  // namespace quorvel
