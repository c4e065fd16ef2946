#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// Objects keep their member order. Sources that look inside one include <nlohmann/json.hpp>.
using Json = nlohmann::ordered_json;

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxJsonDepth = 64;

// Skips a byte-order mark. Throws `JsonError` for a malformed text or one nested deeper than `kMaxJsonDepth`; the
// message never quotes the text, which may hold a secret.
Json ParseJson(std::string_view text);

// Compact text; malformed UTF-8 becomes U+FFFD.
std::string WriteJson(const Json& json);

}  // namespace quorvel
