#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/server_records.h"
#include "engine/base/task.h"

// The requests of the online story browser. A download code is never logged.
namespace quorvel {

struct StoryQuery {
  int page = 1;
  int page_size = 10;
  TOPMODE topmode = TOPMODE::TOTAL;
  int specid = 0;  // this and the code are sent for SPEC only
  std::string downloadcode;
};

// What was asked for, or else why not: the transfer's error, the server's words, or nothing for a senseless reply.
template <typename Value>
struct ServiceResult {
  std::optional<Value> value;
  std::string reason;
};

struct StoryService {
  // A request fails after this long without data.
  static inline float stall_seconds = 10;

  // Each entry's `allowed_download` is set.
  static Task<ServiceResult<RspFetchStoryJson>> FetchPage(StoryQuery query);
  // The text of the story's file, once it is known to be that story and to be no built-in one.
  static Task<ServiceResult<std::string>> Download(int sid, std::string downloadcode,
                                                   std::function<void(std::size_t bytes)> on_received);
};

std::string StoryCommentPage(int sid);

}  // namespace quorvel
