#pragma once

#include <asio.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/json.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {

// A room server on this machine that answers as its script says. It keeps one connection at a time (a new one
// replaces the old), cuts what it reads into messages and hands each to `respond`, whose texts it writes back
// whole. Everything runs on its own thread; the public calls may come from any thread.
class ScriptedRoomServer {
 public:
  // The texts to write back for one received message.
  using Script = std::function<std::vector<std::string>(const Json& message)>;

  explicit ScriptedRoomServer(Script script = {})
      : script_(std::move(script)),
        acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)),
        work_(asio::make_work_guard(io_)),
        port_(acceptor_.local_endpoint().port()) {
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~ScriptedRoomServer() {
    asio::post(io_, [this] {
      asio::error_code ignored;
      acceptor_.close(ignored);
      if (socket_) socket_->close(ignored);
    });
    work_.reset();
    thread_.join();
  }

  int Port() const { return port_; }

  void SetScript(Script script) {
    const std::scoped_lock lock(mutex_);
    script_ = std::move(script);
  }
  // The messages received so far, and the connections accepted.
  std::vector<Json> Received() {
    const std::scoped_lock lock(mutex_);
    return received_;
  }
  int Connections() {
    const std::scoped_lock lock(mutex_);
    return connections_;
  }
  // Writes to the present connection, exactly these bytes; before the first connection is taken, to that one.
  void Push(std::string bytes) {
    asio::post(io_, [this, bytes = std::move(bytes)] { Write(bytes); });
  }
  // Closes the present connection, as a server that goes away.
  void Drop() {
    asio::post(io_, [this] {
      asio::error_code ignored;
      if (socket_) socket_->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
      if (socket_) socket_->close(ignored);
      socket_.reset();
    });
  }

  // A reply with rc 0, or a refusal.
  static std::string Reply(const Json& request, Json payload, int rc = 0) {
    return WriteJson(MakeReply(static_cast<CMD>(WireInt(request, "cmd")), WireInt(request, "seq"), rc,
                               rc == 0 ? "" : "refused", std::move(payload)));
  }

 private:
  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
      if (error) return;
      socket_ = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      splitter_ = MessageSplitter(1 << 20);
      {
        const std::scoped_lock lock(mutex_);
        ++connections_;
      }
      for (const std::string& bytes : std::exchange(early_, {})) Write(bytes);
      Read(socket_);
      Accept();
    });
  }

  void Read(std::shared_ptr<asio::ip::tcp::socket> socket) {
    socket->async_read_some(asio::buffer(buffer_), [this, socket](const asio::error_code& error, std::size_t count) {
      if (error || socket != socket_) return;
      for (const std::string& text : splitter_.Feed({buffer_.data(), count})) Handle(text);
      Read(socket);
    });
  }

  void Handle(const std::string& text) {
    Json message;
    try {
      message = ParseJson(text);
    } catch (const JsonError&) {
      return;
    }
    Script script;
    {
      const std::scoped_lock lock(mutex_);
      received_.push_back(message);
      script = script_;
    }
    if (!script) return;
    for (const std::string& reply : script(message)) Write(reply);
  }

  void Write(const std::string& bytes) {
    if (!socket_) {
      if (connections_ == 0) early_.push_back(bytes);
      return;
    }
    asio::error_code ignored;
    asio::write(*socket_, asio::buffer(bytes), ignored);
  }

  Script script_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  int port_;
  std::shared_ptr<asio::ip::tcp::socket> socket_;
  MessageSplitter splitter_{1 << 20};
  std::array<char, 65536> buffer_{};
  std::mutex mutex_;
  std::vector<Json> received_;
  std::vector<std::string> early_;  // pushed before the first connection was taken
  int connections_ = 0;
  std::thread thread_;
};

}  // namespace quorvel
