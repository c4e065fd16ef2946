#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/records/record_json.h"

// The database encoding: Base64 text of one gzip member that holds UTF-8 JSON. Bytes travel as std::string.
namespace quorvel {

struct EncodingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Base64encode(std::string_view bytes);
// Ignores white space. Throws `EncodingError`.
std::string Base64decode(std::string_view text);
// The content of a data URI that starts with `head`; nothing for another head or bad Base64.
std::optional<std::string> DecodeDataUri(std::string_view uri, std::string_view head);

// The inflaters throw `EncodingError` for bad data, and for more output than `limit`.
struct CompressUtil {
  static constexpr size_t kMaxInflated = size_t{256} << 20;

  static std::string Compress(std::string_view bytes);
  static std::string Decompress(std::string_view gzip, size_t limit = kMaxInflated);

  // The zlib format of the room server's payloads. Truncated data gives what could be inflated.
  static std::string CompressBytes(std::string_view bytes);
  static std::string DecompressBytes(std::string_view zlib, size_t limit = kMaxInflated);
};

std::string encode(std::string_view json);
// Skips a byte-order mark. Throws `EncodingError`.
std::string decode(std::string_view document);

template <class Record>
std::string EncodeRecord(const Record& record) {
  return encode(ToJson(record));
}

// Throws `EncodingError` or `JsonError`.
template <class Record>
Record DecodeRecord(std::string_view document) {
  return FromJson<Record>(decode(document));
}

}  // namespace quorvel
