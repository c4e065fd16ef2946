#pragma once

#include <optional>
#include <string>

#include "engine/platform/http.h"

namespace quorvel {

enum class STORY_SERVER { FROM_SERVER = 0, FROM_LOCAL = 1 };

// Talks to the game's web server. A failure is logged, never retried and never shown.
struct KARVWWWHelper {
  static constexpr float kGetTimeout = 10;
  static constexpr float kPostTimeout = 60;

  // Origins without a trailing "/". With an empty one every request fails at once.
  static inline std::string product_server_root;
  static inline std::string dev_server_root;
  // FROM_LOCAL chooses the development root, but only in a developer's run.
  static inline STORY_SERVER server_switch = STORY_SERVER::FROM_SERVER;

  static std::string ActiveRoot();

  // `url` is a path with its query. The body of a reply with status 200, or nothing.
  static Task<std::optional<std::string>> Get(std::string url);
  static Task<std::optional<std::string>> Post(std::string url, FormFields param);

  // The whole reply to a POST.
  static Task<HttpReply> Send(std::string url, FormFields param);
};

}  // namespace quorvel
