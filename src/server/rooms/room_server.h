#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "server/rooms/room_service.h"

namespace quorvel::server {

// Threads that check passwords: half the machine's, and at least two. Each takes 9 MiB while it checks.
inline int DefaultLoginThreads() { return std::max(2, static_cast<int>(std::thread::hardware_concurrency() / 2)); }

struct RoomOptions {
  std::string address = "127.0.0.1";
  int port = 2567;  // 0 takes any free one
  Path accounts;    // the users' file
  PasswordCost password_cost = PasswordCost::Interactive();
  int login_threads = DefaultLoginThreads();  // for passwords; login codes have one of their own
  std::size_t login_queue_of_address = 16;    // of those, from one address
  std::size_t login_queue = 0;                // password checks that may wait; 0 for twelve a thread
  int battle_threads = 4;                     // for the battles' own work; each room on one of them at a time
  int sender_threads = 2;                     // for writing to the connections
  std::size_t connections = 4096;
  std::size_t connections_of_address = 32;            // room for a household or a LAN party
  std::size_t unauthenticated = 1024;                 // connections on which nobody has logged in
  double login_seconds = 10;                          // for a new connection to log in
  double message_seconds = 10;                        // for a message to be whole once its first byte came
  std::size_t message_bytes = std::size_t{64} << 10;  // of a message from a client
  // Messages a second of one connection, and of all from one address, each with five seconds' worth at once; many
  // times what the game sends. The excess is answered "busy", and a connection that keeps on is closed.
  double messages_per_second = 20;
  double address_messages_per_second = 200;
  std::size_t unsent_bytes = std::size_t{4} << 20;  // waiting for a client that does not read
  RoomLimits limits;
};

// The room server on its sockets: one thread runs the event loop, the lobby and what every connection reads, a few
// others play the battles, others write to the connections and others check passwords. A connection that sends garbage
// or too much, or reads too little, is closed; so is one that does not log in in time, or leaves a message unfinished
// before it has. A connection on which a user is logged in is closed for nothing else.
class RoomServer {
 public:
  // Throws with a one-line reason when it cannot start.
  RoomServer(std::shared_ptr<const World> world, const RoomOptions& options);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  const std::string& Address() const;
  int Port() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel::server
