/*
 * Puts the web service behind a RESTinio HTTP server that runs on its own small pool of threads.
 * Each new connection is first judged by Blocker, and Listener then reports its opening and
 * closing; both work on one shared AddressCounts, which locks itself because the pool calls it
 * from several threads. Each request goes to Handle, which has Answer turn it into a WebRequest
 * for the service and writes the WebReply out as an HTTP response. The handler holds a bare
 * pointer to the service, so the server must be fully stopped before the service is destroyed.
 */
#include "server/web/web_server.h"

#include <restinio/all.hpp>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "server/web/form.h"
#include "server/web/web_service.h"

namespace quorvel::server {
namespace {

using Clock = std::chrono::steady_clock;

// These threads share the network work, but WebService answers one request at a time under its own
// lock, so more of them would not make the answers themselves run side by side.
constexpr int kThreads = 4;
constexpr auto kLogEvery = std::chrono::minutes(1);
// Far above what the game and a browser send; they bound what a stranger may make the server keep of the headers.
constexpr std::size_t kLongestUrl = 16 << 10, kLongestFieldName = 1 << 10, kLongestFieldValue = 16 << 10;
constexpr std::size_t kMostFields = 100;
// A body this much over the bound is still read, to be refused with a reason.
constexpr std::size_t kBodyBeyond = 1 << 20;

// The open connections, in all and of each address, so that no address holds them all. Counted here rather than by
// the library, whose count outlives its server at shutdown. Refusals are logged once a minute for each address.
class AddressCounts {
 public:
  AddressCounts(int most, int most_of_address) : most_(most), most_of_address_(most_of_address) {}

  // Only decides, and counts nothing: that is left to Opened, once the library reports the
  // connection as accepted. With a bound of 32, an address that holds 31 may open one more, and
  // one that holds 32 may not.
  bool MayOpen(const std::string& address) {
    const std::scoped_lock lock(mutex_);
    const auto found = entries_.find(address);
    const bool full = static_cast<int>(addresses_.size()) >= most_;
    if (!full && (found == entries_.end() || found->second.open < most_of_address_)) return true;
    // When the server is not full, `found` must be valid here, as an address without an entry was
    // let through above. `all_` lends only its `logged` time, so that a full server warns once a
    // minute in all and not for each address.
    Entry& entry = full ? all_ : found->second;
    const auto now = Clock::now();
    if (!entry.logged || now - *entry.logged >= kLogEvery) {
      entry.logged = now;
      LogWarning(full ? Format("web server: refused connections, {0} being open", most_)
                      : Format("web server: refused connections from {0}, which holds {1} already", address,
                               most_of_address_));
    }
    return false;
  }

  void Opened(std::uint64_t id, const std::string& address) {
    const std::scoped_lock lock(mutex_);
    // The address is kept by connection id so that Closed can find it from the id alone. A second
    // notice for the same id inserts nothing and so does not raise the count again.
    if (addresses_.emplace(id, address).second) ++entries_[address].open;
  }

  void Closed(std::uint64_t id) {
    const std::scoped_lock lock(mutex_);
    const auto known = addresses_.find(id);
    // An id that was never recorded, such as one whose Opened threw, must not lower any count.
    if (known == addresses_.end()) return;
    // Looked up before `known` is erased, since the address is stored there. The entry must exist:
    // it is erased only when its count reaches zero, and this connection is still in the count.
    const auto entry = entries_.find(known->second);
    addresses_.erase(known);
    // An address refused lately is kept, so that its refusals are still logged once a minute.
    const std::optional<Clock::time_point> logged = entry->second.logged;
    // The decrement stands first in the condition, so it happens whether or not the entry is then
    // erased.
    if (--entry->second.open == 0 && (!logged || Clock::now() - *logged >= kLogEvery)) entries_.erase(entry);
  }

 private:
  struct Entry {
    int open = 0;
    // Empty until the first refusal, which is therefore logged at once.
    std::optional<Clock::time_point> logged;
  };

  int most_, most_of_address_;
  std::mutex mutex_;
  // Under the lock, an entry's `open` equals the number of ids in `addresses_` with its address;
  // Opened and Closed must change both together.
  std::unordered_map<std::string, Entry> entries_;
  Entry all_;
  std::unordered_map<std::uint64_t, std::string> addresses_;  // of each open connection
};

std::string AddressOf(const restinio::endpoint_t& endpoint) { return endpoint.address().to_string(); }

struct Blocker {
  std::shared_ptr<AddressCounts> counts;

  restinio::ip_blocker::inspection_result_t inspect(const restinio::ip_blocker::incoming_info_t& incoming) noexcept {
    try {
      return counts->MayOpen(AddressOf(incoming.remote_endpoint())) ? restinio::ip_blocker::allow()
                                                                    : restinio::ip_blocker::deny();
    } catch (...) {
      // Nothing may leave a noexcept function, or the process would end, so a connection that
      // cannot be judged is refused.
      return restinio::ip_blocker::deny();
    }
  }
};

struct Listener {
  std::shared_ptr<AddressCounts> counts;

  // The other causes, such as an upgrade, leave a connection open and so change no count.
  void state_changed(const restinio::connection_state::notice_t& notice) noexcept {
    try {
      if (restinio::holds_alternative<restinio::connection_state::accepted_t>(notice.cause())) {
        counts->Opened(notice.connection_id(), AddressOf(notice.remote_endpoint()));
      } else if (restinio::holds_alternative<restinio::connection_state::closed_t>(notice.cause())) {
        counts->Closed(notice.connection_id());
      }
    } catch (...) {
      LogError("web server: a connection could not be counted");
    }
  }
};

// The default traits guard each connection with a strand, which a pool of several threads needs.
struct Traits : restinio::default_traits_t {
  using ip_blocker_t = Blocker;
  using connection_state_listener_t = Listener;
};

// Has a phrase for each status that WebService uses; 500 takes the default. A new status needs its
// own case, or it would go out with the words of an internal error.
std::string_view Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 303:
      return "See Other";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    default:
      return "Internal Server Error";
  }
}

// The size is compared first because std::equal reads as many characters of `text` as `start` has.
// A prefix is enough, as a boundary usually follows the media type.
bool StartsWithCaseless(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

WebReply Answer(WebService& service, const restinio::request_t& request) {
  const restinio::http_request_header_t& head = request.header();
  WebRequest asked{Unescape(head.path(), false), false, {}, AddressOf(request.remote_endpoint())};
  ReadForm(head.query(), asked.fields);
  if (head.method() == restinio::http_method_get()) return service.Answer(asked);
  if (head.method() != restinio::http_method_post()) return CommandFailure("Only GET and POST are served.");
  // A body longer still is cut off by the library, which closes the connection.
  if (StartsWithCaseless(head.get_field_or(restinio::http_field::content_type, ""), "multipart/form-data") ||
      request.body().size() > WebServer::kLargestBody) {
    // A multipart form is refused whatever its size. Otherwise this catches bodies above 16 MiB
    // and up to 17 MiB, which the library still reads whole.
    return CommandFailure("The form is too large or unreadable.");
  }
  asked.post = true;
  // The body's fields join those of the query in one multimap, so a command may be named in the
  // address and its data posted.
  ReadForm(request.body(), asked.fields);
  return service.Answer(asked);
}

restinio::request_handling_status_t Handle(WebService& service, const restinio::request_handle_t& request) {
  WebReply reply = Answer(service, *request);
  auto response = request->create_response(restinio::http_status_line_t{
      restinio::http_status_code_t{static_cast<std::uint16_t>(reply.status)}, std::string(Reason(reply.status))});
  // "nosniff" holds a browser to the declared type, and "no-store" makes it ask again, as counts
  // and comments change between visits.
  response.append_header(restinio::http_field::content_type, reply.type)
      .append_header("X-Content-Type-Options", "nosniff")
      .append_header(restinio::http_field::cache_control, "no-store");
  if (!reply.location.empty()) response.append_header(restinio::http_field::location, reply.location);
  if (reply.retry_after > 0) response.append_header("Retry-After", std::to_string(reply.retry_after));
  return response.set_body(std::move(reply.body)).done();
}

restinio::asio_ns::ip::address Address(const WebOptions& options) {
  restinio::asio_ns::error_code error;
  // Takes only a literal IP address; a host name such as "localhost" is refused. The overload with
  // an error code leaves the wording of the exception to this function.
  const auto address = restinio::asio_ns::ip::make_address(options.address, error);
  if (error)
    throw std::runtime_error(Format("cannot listen on {0} port {1}: unknown address", options.address, options.port));
  return address;
}

}  // namespace

struct WebServer::Running {
  restinio::running_server_handle_t<Traits> server;
};

WebServer::WebServer(const WebOptions& options)
    : service_(std::make_unique<WebService>(options.data_dir, options.rooms, options.limits)) {
  // The blocker and the listener must share this one object, or the bounds would be checked
  // against counts that never change.
  const auto counts = std::make_shared<AddressCounts>(options.connections, options.connections_of_address);
  const auto seconds = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(options.request_seconds));
  // Shared with the hook below, which writes the port really bound; with port 0 that is the one
  // the system chose.
  const auto port = std::make_shared<int>(options.port);
  restinio::server_settings_t<Traits> settings;
  settings.address(Address(options))
      .port(static_cast<std::uint16_t>(options.port))
      // Only SO_REUSEADDR: a second server must not share the port unnoticed.
      .acceptor_options_setter([](restinio::acceptor_options_t& acceptor) {
        acceptor.set_option(restinio::asio_ns::ip::tcp::acceptor::reuse_address(true));
      })
      .acceptor_post_bind_hook(
          [port](restinio::asio_ns::ip::tcp::acceptor& bound) { *port = bound.local_endpoint().port(); })
      // The whole request, not each read: a byte a second must not keep a connection.
      .read_next_http_message_timelimit(seconds)
      .write_http_response_timelimit(seconds)
      .handle_request_timeout(seconds)
      .incoming_http_msg_limits(restinio::incoming_http_msg_limits_t{}
                                    .max_url_size(kLongestUrl)
                                    .max_field_name_size(kLongestFieldName)
                                    .max_field_value_size(kLongestFieldValue)
                                    .max_field_count(kMostFields)
                                    .max_body_size(kLargestBody + kBodyBeyond))
      .ip_blocker(std::make_shared<Blocker>(Blocker{counts}))
      .connection_state_listener(std::make_shared<Listener>(Listener{counts}))
      .request_handler(
          [service = service_.get()](const restinio::request_handle_t& request) { return Handle(*service, request); });
  // run_async returns once the server has started and throws when it cannot, for instance because
  // the port is taken. After a throw the destructor does not run, so it may rely on `running_`
  // being set.
  try {
    running_ = std::make_unique<Running>(
        Running{restinio::run_async(restinio::own_io_context(), std::move(settings), kThreads)});
  } catch (const std::exception& error) {
    throw std::runtime_error(Format("cannot listen on {0} port {1}: {2}", options.address, options.port, error.what()));
  }
  const bool ipv6 = options.address.find(':') != std::string::npos;
  root_ = Format(ipv6 ? "http://[{0}]:{1}" : "http://{0}:{1}", options.address, *port);
}

WebServer::~WebServer() {
  // stop() only asks for the end; wait() returns when the threads are done, and only then may the
  // members be destroyed.
  running_->server->stop();
  running_->server->wait();
}

}  // namespace quorvel::server
