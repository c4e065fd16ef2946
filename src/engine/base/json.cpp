/*
 * Parses JSON after a cheap depth check and writes it back, turning parser exceptions into
 * JsonError.
 */
#include "engine/base/json.h"

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

// Copying and writing a document recurse, so its depth is bounded before it is built.
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      in_string = !in_string;
    } else if (in_string) {
      // A backslash inside a string also skips the next character, so an escaped quote does not
      // end the string.
      i += c == '\\';
    } else if (c == '[' || c == '{') {
      // Level 64 still passes and level 65 is refused.
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

Json ParseJson(std::string_view text) {
  if (TooDeep(text)) throw JsonError("JSON is nested too deeply");
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw JsonError("malformed JSON at byte " + std::to_string(error.byte));
  } catch (const Json::exception&) {
    throw JsonError("JSON holds a number out of range");
  }
}

// Without the replace handler, dump would throw on malformed UTF-8.
std::string WriteJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace quorvel
