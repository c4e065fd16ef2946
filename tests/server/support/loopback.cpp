/*
 * Plain socket helpers for tests that need a connection without the room protocol. One opens a
 * connection, if wanted from a chosen loopback address, and the other waits for the far end to
 * close it.
 */
#include "server/support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace quorvel {

int ConnectOnLoopback(int port, const std::string& source) {
  const int opened = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in `from` stays 0, so the system picks a free one; an empty source skips the bind
  // altogether.
  const bool bound = source.empty() || (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) == 1 &&
                                        ::bind(opened, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0);
  if (opened < 0 || !bound || ::connect(opened, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (opened >= 0) ::close(opened);
    return -1;
  }
  return opened;
}

bool ClosedByPeer(int socket, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{socket, POLLIN, 0};
    // A timeout or an interrupted wait goes back to the top, where the time left is worked out
    // anew and ends the loop.
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    // 0 is an orderly close and a negative result an error such as a reset; both count as closed.
    // Data still queued comes first and is dropped.
    if (::recv(socket, buffer, sizeof buffer, 0) <= 0) return true;
  }
}

}  // namespace quorvel
