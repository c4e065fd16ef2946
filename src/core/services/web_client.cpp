/*
 * Sends requests to the root that `ActiveRoot` picks and reduces the reply to a body or nothing.
 * `Get` and `Post` both end in `BodyOf`, which looks at transport errors first and then at the
 * status. `Post` gets its reply through `Send`.
 */
#include "core/services/web_client.h"

#include "core/store/run_mode.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

constexpr long kStatusOk = 200;

HttpReply NoServer() { return {.error = "no server is set"}; }

std::optional<std::string> BodyOf(HttpReply reply) {
  if (!reply.Ok()) {
    LogInfo("www err:" + reply.error);
    return std::nullopt;
  }
  // Other success codes count as failures too: a 204 gives nothing, while a 200 with an empty body
  // gives an empty string.
  if (reply.status != kStatusOk) {
    LogInfo(Format("request rsp err:{0}", reply.status));
    return std::nullopt;
  }
  if (RunMode::dev) LogInfo(reply.body.empty() ? "rsp text is null" : reply.body);
  // A member isn't moved implicitly on return, so without the move the body would be copied.
  return std::move(reply.body);
}

}  // namespace

std::string KARVWWWHelper::ActiveRoot() {
  return RunMode::dev && server_switch == STORY_SERVER::FROM_LOCAL ? dev_server_root : product_server_root;
}

Task<std::optional<std::string>> KARVWWWHelper::Get(std::string url) {
  if (ActiveRoot().empty()) co_return BodyOf(NoServer());
  url = ActiveRoot() + url;
  if (RunMode::dev) LogInfo(Format("get url:{0},timeout:{1}", url, kGetTimeout));
  const HttpOptions options{.timeout = kGetTimeout};
  co_return BodyOf(co_await HttpGet(url, options));
}

Task<std::optional<std::string>> KARVWWWHelper::Post(std::string url, FormFields param) {
  if (RunMode::dev) {
    std::string request = Format("POST:post url:{0}{1}\n", ActiveRoot(), url);
    for (const auto& [key, value] : param) request += Format("[{0}]-[{1}]", key, value);
    LogInfo(request);
  }
  co_return BodyOf(co_await Send(url, param));
}

Task<HttpReply> KARVWWWHelper::Send(std::string url, FormFields param) {
  if (ActiveRoot().empty()) co_return NoServer();
  url = ActiveRoot() + url;
  const HttpOptions options{.timeout = kPostTimeout};
  try {
    co_return co_await HttpPostForm(url, param, options);
  } catch (const std::exception& error) {
    // Turns the exception into a reply, so a caller of `Send` finds the failure in `error`.
    co_return HttpReply{.error = error.what()};
  }
}

}  // namespace quorvel
