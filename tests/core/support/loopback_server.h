#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

// A real web server on this machine that gives prepared replies, by the request's "cmd" ("" for none). A command
// without replies gets status 404; the last reply to a command is repeated. Link PkgConfig::HTTPLIB.
class LoopbackServer {
 public:
  struct Reply {
    std::string body;
    int status = 200;
  };

  LoopbackServer() {
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
      const std::scoped_lock lock(mutex_);
      requests_.push_back(request);
      std::vector<Reply>& replies = replies_[request.get_param_value("cmd")];
      response.status = replies.empty() ? 404 : replies.front().status;
      if (!replies.empty()) response.set_content(replies.front().body, "text/plain");
      if (replies.size() > 1) replies.erase(replies.begin());
    };
    server_.Get(".*", answer).Post(".*", answer).set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }

  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(const std::string& command, std::vector<Reply> replies) {
    const std::scoped_lock lock(mutex_);
    replies_[command] = std::move(replies);
  }
  // The requests since the last call.
  std::vector<httplib::Request> TakeRequests() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(requests_, {});
  }

  static Reply Success(const std::string& payload) { return {R"({"rc":0,"payload":")" + payload + "\"}"}; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::vector<Reply>> replies_;
  std::vector<httplib::Request> requests_;
};

}  // namespace quorvel
