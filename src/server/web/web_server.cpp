#include "server/web/web_server.h"

#include <httplib.h>

#include <cstring>

#include "engine/base/format.h"
#include "server/web/web_service.h"

namespace quorvel::server {
namespace {

void Send(const WebReply& reply, httplib::Response& response) {
  response.status = reply.status;
  response.set_content(reply.body, reply.type);
  if (!reply.location.empty()) response.set_header("Location", reply.location);
  if (reply.retry_after > 0) response.set_header("Retry-After", std::to_string(reply.retry_after));
}

// The library's own reading of forms stops at 8 KiB, and puts no bound on a body that comes in chunks.
WebReply AnswerPost(WebService& service, const httplib::Request& request, const httplib::ContentReader& read) {
  std::string body;
  const auto append = [&body](const char* bytes, std::size_t count) {
    return body.append(bytes, count).size() <= WebServer::kLargestBody;
  };
  if (request.is_multipart_form_data() || !read(append)) return CommandFailure("The form is too large or unreadable.");
  WebRequest form{request.path, true, request.params, request.remote_addr};
  httplib::detail::parse_query_text(body, form.fields);
  return service.Answer(form);
}

void AddRoutes(httplib::Server& http, WebService& service) {
  using Handled = httplib::Server::HandlerResponse;
  http.set_pre_routing_handler([&service](const httplib::Request& request, httplib::Response& response) {
    if (request.method == "POST") return Handled::Unhandled;
    Send(request.method == "GET" ? service.Answer({request.path, false, request.params, request.remote_addr})
                                 : CommandFailure("Only GET and POST are served."),
         response);
    return Handled::Handled;
  });
  http.Post(R"([\s\S]*)",
            [&service](const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& read) { Send(AnswerPost(service, request, read), response); });
}

// The library's default would let a second server share the port unnoticed.
void ReuseAddressOnly(socket_t socket) {
  const int on = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

int Bind(httplib::Server& http, const WebOptions& options) {
  errno = 0;
  int port = options.port;
  if (port == 0) {
    port = http.bind_to_any_port(options.address);
  } else if (!http.bind_to_port(options.address, port)) {
    port = -1;
  }
  if (port > 0) return port;
  const std::string reason = errno != 0 ? std::strerror(errno) : "unknown address";
  throw std::runtime_error(Format("cannot listen on {0} port {1}: {2}", options.address, options.port, reason));
}

}  // namespace

WebServer::WebServer(const WebOptions& options)
    : service_(std::make_unique<WebService>(options.data_dir, options.rooms, options.limits)),
      http_(std::make_unique<httplib::Server>()) {
  AddRoutes(*http_, *service_);
  http_->set_socket_options(ReuseAddressOnly);
  http_->set_payload_max_length(kLargestBody);
  // An idle connection would hold one of the few threads.
  http_->set_keep_alive_max_count(1);
  http_->set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});

  const bool ipv6 = options.address.find(':') != std::string::npos;
  root_ = Format(ipv6 ? "http://[{0}]:{1}" : "http://{0}:{1}", options.address, Bind(*http_, options));
  listener_ = std::thread([this] { http_->listen_after_bind(); });
  // A server that is not yet running would miss the order to stop.
  while (!http_->is_running()) std::this_thread::yield();
}

WebServer::~WebServer() {
  http_->stop();
  listener_.join();
}

}  // namespace quorvel::server
