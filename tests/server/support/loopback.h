#pragma once

#include <string>

namespace quorvel {

// A TCP connection to `port` on 127.0.0.1 from `source`, an address of this machine such as 127.0.0.2 (any when
// empty); -1 when it cannot be made. The caller closes it.
int ConnectOnLoopback(int port, const std::string& source = "");

// Whether the peer has closed the connection, reading and dropping what it sends, within the time.
bool ClosedByPeer(int socket, double seconds);

}  // namespace quorvel
