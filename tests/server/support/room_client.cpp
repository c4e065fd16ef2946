/*
 * A blocking test client for the room protocol. Bytes from the socket go through the splitter into
 * `ready_`, and `Receive` parses them one message at a time. `Request` picks out the reply by its
 * sequence number and puts everything else into `pushes_`, which `NextPush` and `Await` empty
 * before they read from the socket again. `closed_` is set only when a read finds the connection
 * ended, so a close is noticed only by methods that receive.
 */
#include "server/support/room_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quorvel {

RoomClient::RoomClient(int port, const std::string& source) {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (!source.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // Binding must come before the connect, which would otherwise choose the source address
    // itself.
    if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        ::bind(socket_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      ::close(socket_);
      throw std::runtime_error("cannot connect from " + source);
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The destructor does not run when a constructor throws, so each failure here closes the socket
  // by hand.
  if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(socket_);
    throw std::runtime_error("cannot connect to the room server");
  }
}

RoomClient::~RoomClient() { ::close(socket_); }

void RoomClient::SendBytes(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // `send` may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
    // closed connection into an error instead of a SIGPIPE that would end the test program.
    const ssize_t written = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (written <= 0) return;
    sent += static_cast<std::size_t>(written);
  }
}

// The total can pass `most` by less than one chunk: with `most` 10 and chunks of 4 bytes it ends
// at 12. After a partial write the next one starts again at the beginning of the chunk, so the
// stream need not be whole chunks.
std::size_t RoomClient::SendUntilClosed(const std::string& chunk, std::size_t most, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::size_t sent = 0;
  while (sent < most && std::chrono::steady_clock::now() < end) {
    pollfd wait{socket_, POLLOUT, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    if ((wait.revents & (POLLERR | POLLHUP)) != 0) break;
    // MSG_DONTWAIT keeps a server that has stopped reading from holding the call beyond its time;
    // a full buffer is simply tried again.
    const ssize_t written = ::send(socket_, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    if (written > 0) sent += static_cast<std::size_t>(written);
  }
  return sent;
}

std::optional<Json> RoomClient::Receive(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Messages already complete are handed out without regard to the time, even after the connection
  // has closed.
  while (ready_.empty() && !closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd wait{socket_, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) {
      closed_ = true;
      break;
    }
    // One read may hold several messages or only a piece of one; the splitter keeps the unfinished
    // rest for the next read.
    for (std::string& message : splitter_.Feed({buffer, static_cast<std::size_t>(got)})) {
      ready_.push_back(std::move(message));
    }
  }
  if (ready_.empty()) return std::nullopt;
  Json message = ParseJson(ready_.front());
  ready_.pop_front();
  InflatePayload(message, std::size_t{64} << 20);
  return message;
}

Json RoomClient::Request(CMD cmd, Json entries) {
  const int seq = ++seq_;
  SendBytes(WriteJson(MakeRequest(std::move(entries), seq, cmd)));
  for (;;) {
    // The 30 seconds hold for each message, not for the whole wait, so every push that arrives
    // starts them again.
    std::optional<Json> message = Receive(30);
    if (!message) throw std::runtime_error(closed_ ? "the server closed the connection" : "no reply in time");
    if (WireInt(*message, "seq") == seq) return *message;
    pushes_.push_back(std::move(*message));
  }
}

Json RoomClient::Battle(int rid, BATTLE_CMD cmd, Json entries) {
  Json payload{{"cmd", static_cast<int>(cmd)}};
  // Entries are copied over the payload before "rid" is set, so `rid` wins over an entry of that
  // name, while an entry "cmd" would replace the command.
  for (auto& [key, value] : entries.items()) payload[key] = value;
  payload["rid"] = rid;
  return Request(CMD::BATTLEMSG, Json{{"payload", std::move(payload)}});
}

Json RoomClient::Login(const std::string& name, const std::string& password, const std::string& login_code) {
  Json reply =
      Request(CMD::AUTH,
              Json{{"username", name}, {"password", password}, {"authcode", login_code}, {"pushid", ""}, {"ver", 1}});
  // A refused login leaves `uid` and `code` as they were.
  if (WireInt(reply, "rc", -1) == 0) {
    uid = WireInt(reply["payload"], "uid");
    code = WireText(reply["payload"], "authcode");
  }
  return reply;
}

std::optional<Json> RoomClient::NextPush(double seconds) {
  if (pushes_.empty()) {
    std::optional<Json> message = Receive(seconds);
    if (!message) return std::nullopt;
    pushes_.push_back(std::move(*message));
  }
  Json push = std::move(pushes_.front());
  pushes_.pop_front();
  return push;
}

std::optional<Json> RoomClient::Await(CMD cmd, int battle_cmd, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Short waits let the loop check its own deadline, which it can overrun by about 0.2 seconds.
    // Pushes that do not match are dropped for good, so await them in the order they are expected.
    std::optional<Json> push = NextPush(0.2);
    if (!push) continue;
    if (WireInt(*push, "cmd") != static_cast<int>(cmd)) continue;
    if (battle_cmd != 0 && WireInt((*push)["payload"], "cmd") != battle_cmd) continue;
    return push;
  }
  return std::nullopt;
}

bool RoomClient::ClosedByServer(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!closed_ && std::chrono::steady_clock::now() < end) {
    // Reading is what reveals the close; messages met on the way are kept for `NextPush`.
    if (std::optional<Json> message = Receive(0.2)) pushes_.push_back(std::move(*message));
  }
  return closed_;
}

}  // namespace quorvel
