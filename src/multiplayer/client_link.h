/*
 * Runs the socket on its own thread and turns what happens there into events for the main thread.
 * Work arrives through `asio::post`: connect, send, read on or close. Results leave through
 * `Push`, into a queue guarded by a mutex, which `Take` empties. A read is followed by another
 * only when the main thread asks for it through `ArmRead`, and writes go out one after another
 * from `outgoing`. Each event carries a connection number, by which the receiver can tell old
 * ones.
 */
#pragma once

// The room connection's socket and the thread that alone touches it; only the client includes this.

#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "multiplayer/client.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel {

namespace detail {

// What the I/O thread reports to the main thread, in the order it happened.
struct LinkEvent {
  enum class Kind { Connected, ConnectFailed, Sent, Text, ReadDone, Error };
  Kind kind;
  int connection = 0;  // the connection it belongs to
  int send_id = 0;     // for Sent
  // For Sent: the bytes written, or 0 when the message was not sent.
  std::size_t bytes = 0;
  int code = 0;  // for Error
  // The message for Text, the reason for Error.
  std::string text;
};

// The socket and its thread. Everything here but the queue belongs to the I/O thread, which alone touches the socket;
// the main thread only posts work to it.
struct ClientLink {
  // The work guard keeps `io.run` from returning while nothing is pending, as before the first
  // connect.
  ClientLink() : work(asio::make_work_guard(io)), thread([this] { io.run(); }) {}
  ~ClientLink() {
    asio::post(io, [this] { CloseSocket(); });
    work.reset();
    io.stop();
    // The thread must have ended before the members its handlers use are destroyed; destroying a
    // `std::thread` that is still joinable would also end the program.
    thread.join();
  }

  void Push(LinkEvent event) {
    const std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
  std::deque<LinkEvent> Take() {
    const std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }

  // --- I/O thread ---

  void CloseSocket() {
    // May be called again for a socket already gone, for instance when the main thread's request
    // to close follows a read error.
    if (!socket) return;
    asio::error_code ignored;
    socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket->close(ignored);
    socket.reset();
    // The writes still queued are over: each sender learns that nothing was sent, rather than waiting for ever.
    for (const auto& [send_id, bytes] : outgoing) Push({LinkEvent::Kind::Sent, connection, send_id, 0});
    outgoing.clear();
  }

  void StartConnect(int id, asio::ip::tcp::endpoint endpoint) {
    // Comes before the new number is stored, so unsent writes are reported under the connection
    // they belonged to.
    CloseSocket();
    connection = id;
    // A new splitter drops any half-received message, which would otherwise be joined to the first
    // bytes of the new connection.
    splitter = MessageSplitter(MultiplayClient::buffer_length);
    socket = std::make_unique<asio::ip::tcp::socket>(io);
    socket->async_connect(endpoint, [this, id, kept = socket.get()](const asio::error_code& error) {
      // `CloseSocket` leaves the pointer null, so a handler that runs after it stops here instead
      // of using a socket that is gone.
      if (socket.get() != kept) return;
      if (error) {
        LogInfo("room server: connect failed: " + error.message());
        Push({LinkEvent::Kind::ConnectFailed, id});
        CloseSocket();
        return;
      }
      asio::error_code ignored;
      socket->set_option(asio::ip::tcp::no_delay(true), ignored);
      LogInfo("connected!");
      // Pushed before reading starts, so Connected stands ahead of the connection's first Text in
      // the queue.
      Push({LinkEvent::Kind::Connected, id});
      ArmRead(id);
    });
  }

  void Enqueue(int id, int send_id, std::string bytes) {
    // The connection may have closed or been replaced between the post and this call; the writer
    // then gets 0 at once.
    if (!socket || id != connection) {
      Push({LinkEvent::Kind::Sent, id, send_id, 0});
      return;
    }
    outgoing.push_back({send_id, std::move(bytes)});
    // Writes on one stream must not overlap. The first message queued starts writing; a second
    // makes the size 2 and is left to the handler in `WriteFront`.
    if (outgoing.size() == 1) WriteFront();
  }

  void WriteFront() {
    // Asio does not copy the bytes, so the string stays at the front until its write completes.
    // Adding to the back of a deque does not move it.
    const std::string& bytes = outgoing.front().second;
    asio::async_write(*socket, asio::buffer(bytes),
                      [this, kept = socket.get()](const asio::error_code& error, std::size_t count) {
                        if (socket.get() != kept || outgoing.empty()) return;
                        const int send_id = outgoing.front().first;
                        outgoing.pop_front();
                        if (error) {
                          LogInfo("room server: send failed: " + error.message());
                          Push({LinkEvent::Kind::Sent, connection, send_id, 0});
                          return;
                        }
                        LogInfo(Format("send completed,buf.len={0}", count));
                        sent_bytes->fetch_add(static_cast<std::int64_t>(count));
                        Push({LinkEvent::Kind::Sent, connection, send_id, count});
                        if (!outgoing.empty()) WriteFront();
                      });
  }

  void ArmRead(int id) {
    // Also called by a post from the main thread, by which time this connection may be gone. One
    // read runs at a time, as all share `buffer`.
    if (!socket || id != connection) return;
    socket->async_read_some(asio::buffer(buffer),
                            [this, id, kept = socket.get()](const asio::error_code& error, std::size_t count) {
                              if (socket.get() != kept) {
                                LogInfo("room server: read ended on a closed socket");
                                return;
                              }
                              LogInfo(Format("room server: read {0} bytes, main thread: False", count));
                              // An aborted read comes from closing on this side, so it is not
                              // reported as an error.
                              if (error == asio::error::operation_aborted) return;
                              if (error || count == 0) {
                                // An orderly end by the server gives code -1; other failures keep
                                // the system's error value.
                                const bool closed = error == asio::error::eof || (!error && count == 0);
                                const std::string why = closed ? "the server closed the connection" : error.message();
                                LogWarning(why);
                                Push({LinkEvent::Kind::Error, id, 0, 0, closed ? -1 : error.value(), why});
                                CloseSocket();
                                return;
                              }
                              received_bytes->fetch_add(static_cast<std::int64_t>(count));
                              // One read may complete several messages or none, as the stream has
                              // no message boundaries.
                              for (std::string& text : splitter.Feed(std::string_view(buffer.data(), count))) {
                                Push({LinkEvent::Kind::Text, id, 0, 0, 0, std::move(text)});
                              }
                              Push({LinkEvent::Kind::ReadDone, id});
                            });
  }

  // Declared before the guard and the socket, which refer to it, so it is also destroyed after
  // them.
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::unique_ptr<asio::ip::tcp::socket> socket;
  int connection = 0;
  MessageSplitter splitter{MultiplayClient::buffer_length};
  std::vector<char> buffer = std::vector<char>(MultiplayClient::buffer_length);
  std::deque<std::pair<int, std::string>> outgoing;
  std::atomic<std::int64_t>* sent_bytes = nullptr;
  std::atomic<std::int64_t>* received_bytes = nullptr;

  std::mutex mutex;
  std::deque<LinkEvent> events;

  std::thread thread;  // last, so that it starts once the rest is made
};

}  // namespace detail

}  // namespace quorvel
