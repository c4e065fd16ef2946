/*
 * Runs HTTP requests with libcurl on the calling thread, without blocking it. Each request is a
 * coroutine that owns one Transfer and polls it after every frame until it yields a reply.
 * Destroying the coroutine destroys the Transfer, which ends the connection and lowers the count
 * of pending requests.
 */
#include "engine/platform/http.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/base/format.h"
#include "engine/base/numbers.h"
#include "engine/base/scheduler.h"

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLargestBody = 64 << 20;
constexpr long kMostRedirects = 5;
constexpr int kMostReadsPerFrame = 64;

int pending_requests = 0;

class Transfer {
 public:
  Transfer(const std::string& url, const std::optional<std::string>& form, const HttpOptions& options)
      : stall_timeout_(options.stall_timeout) {
    ++pending_requests;
    // Schemes ignore case, so "HTTPS:" counts as well. A request that starts secure may then be
    // redirected to https only.
    const bool secure = ::strncasecmp(url.c_str(), "https:", 6) == 0;
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);  // cancelling must not wait for a name look-up
    // An options value of 30 becomes 30000 ms; 0 leaves the request without a limit.
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(ToInt(options.timeout * 1000)));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    // libcurl keeps this pointer, so the object must stay where it is; the deleted copy
    // constructor rules out moves too.
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    // Makes the request a POST, even with an empty form. The text is copied and read up to its
    // null character.
    if (form) curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, form->c_str());
    curl_multi_add_handle(multi_, easy_);
  }
  ~Transfer() {
    --pending_requests;
    // libcurl wants the easy handle taken out of the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
  }
  Transfer(const Transfer&) = delete;

  // Gives the reply once there is one.
  std::optional<HttpReply> Poll() {
    int running = 1, ready = 1, queued = 0;
    // Goes on while data is waiting, but for at most 64 rounds, so that a fast download cannot
    // hold up the frame. The wait has a timeout of 0 and returns at once.
    for (int i = 0; i < kMostReadsPerFrame && running > 0 && ready > 0; ++i) {
      curl_multi_perform(multi_, &running);
      curl_multi_wait(multi_, nullptr, 0, 0, &ready);
    }
    if (const CURLMsg* message = curl_multi_info_read(multi_, &queued)) return Finish(message->data.result);
    // The clock starts with the Transfer, so a slow connection counts as silence too. A finished
    // request was already returned above, however late it came.
    const std::chrono::duration<float> silence = Clock::now() - last_data_;
    if (stall_timeout_ > 0 && silence.count() >= stall_timeout_) return Finish(CURLE_OPERATION_TIMEDOUT);
    return std::nullopt;
  }

  float Progress() const {
    curl_off_t total = 0;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    return total > 0 ? std::min(static_cast<float>(body_.size()) / static_cast<float>(total), 1.f) : 0;
  }

  std::size_t Received() const { return body_.size(); }

 private:
  static std::size_t Receive(const char* data, std::size_t, std::size_t count, Transfer* self) {
    // Taking fewer bytes than offered makes libcurl abort the transfer, which then ends with an
    // error.
    if (self->body_.size() + count > kLargestBody) return 0;
    self->body_.append(data, count);
    self->last_data_ = Clock::now();
    return count;
  }

  // Moves the body out, so it can run only once. A transport failure gives no body, while a status
  // such as 404 (404 / 100 is 4) gives both body and error.
  HttpReply Finish(CURLcode result) {
    HttpReply reply;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &reply.status);
    if (result != CURLE_OK) {
      reply.error = curl_easy_strerror(result);
      return reply;
    }
    if (reply.status / 100 != 2) reply.error = Format("HTTP status {0}", reply.status);
    reply.body = std::move(body_);
    return reply;
  }

  CURL* easy_ = curl_easy_init();
  CURLM* multi_ = curl_multi_init();
  std::string body_;
  float stall_timeout_;
  Clock::time_point last_data_ = Clock::now();
};

Task<HttpReply> Request(std::string url, std::optional<std::string> form, HttpOptions options) {
  Transfer transfer(url, form, options);
  for (;;) {
    co_await NextFrame();
    std::optional<HttpReply> reply = transfer.Poll();
    if (options.on_progress) options.on_progress(reply && reply->Ok() ? 1 : transfer.Progress());
    if (reply) co_return std::move(*reply);
    if (options.on_received) options.on_received(transfer.Received());
  }
}

}  // namespace

Task<HttpReply> HttpGet(std::string url, HttpOptions options) {
  return Request(std::move(url), std::nullopt, std::move(options));
}

Task<HttpReply> HttpPostForm(std::string url, FormFields fields, HttpOptions options) {
  std::string form;
  // The fields a = "1 2" and b = "x" give "a=1%202&b=x".
  for (const auto& [name, value] : fields) form += (form.empty() ? "" : "&") + UrlEncode(name) + "=" + UrlEncode(value);
  return Request(std::move(url), std::move(form), std::move(options));
}

std::string UrlEncode(std::string_view text) {
  // libcurl takes a length of 0 as a request to measure the text itself, which a view without a
  // null character cannot bear.
  if (text.empty()) return {};
  const std::shared_ptr<char> encoded(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
  return encoded ? encoded.get() : "";
}

int PendingHttpRequests() { return pending_requests; }

}  // namespace quorvel
