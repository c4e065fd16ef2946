#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/records/server_records.h"
#include "engine/base/files.h"
#include "server/web/web_service.h"

namespace quorvel::server {

struct WebOptions {
  Path data_dir;
  std::string address = "127.0.0.1";
  int port = 2568;                       // 0 takes any free one
  std::optional<ServerMultiplay> rooms;  // the room server's address, for the configuration
  WebLimits limits;
  // Against strangers who hold connections open: a request must be whole, headers and body, this many seconds after
  // its first byte could come (or a reply be written), and connections are capped in all and by address.
  double request_seconds = 60;
  int connections = 1024;
  int connections_of_address = 32;
};

// Serves the web service over HTTP, on threads of its own, for as long as it lives. One event loop holds every
// connection, so a slow one keeps nobody else waiting.
class WebServer {
 public:
  // Room for feedback with a saved game attached.
  static constexpr std::size_t kLargestBody = std::size_t{16} << 20;

  // Throws with a one-line reason when it cannot start.
  explicit WebServer(const WebOptions& options);
  ~WebServer();

  // Such as "http://127.0.0.1:2568".
  const std::string& Root() const { return root_; }

 private:
  struct Running;
  std::unique_ptr<WebService> service_;
  std::unique_ptr<Running> running_;
  std::string root_;
};

}  // namespace quorvel::server
