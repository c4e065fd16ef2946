#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/task.h"

namespace quorvel {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpOptions {
  float timeout = 30;                            // seconds for the whole request; 0 for no limit
  float stall_timeout = 0;                       // seconds without data; 0 for no limit
  std::function<void(float)> on_progress;        // once a frame, within 0..1
  std::function<void(std::size_t)> on_received;  // once a frame until the end, the bytes so far
};

struct HttpReply {
  bool Ok() const { return error.empty(); }

  std::string body;
  long status = 0;
  std::string error;  // a transport failure or a status other than 2xx; it never holds the address
};

// Requests run on the main thread, polled once a frame, and always take at least one; dropping the task cancels them.
// Only http and https are spoken, certificates are checked, and https is never redirected to http. Name the options
// before the co_await.
Task<HttpReply> HttpGet(std::string url, HttpOptions options);
Task<HttpReply> HttpPostForm(std::string url, FormFields fields, HttpOptions options);

std::string UrlEncode(std::string_view text);

// Lets a driver on a virtual clock give real time to the network.
int PendingHttpRequests();

}  // namespace quorvel
