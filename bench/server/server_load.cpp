// The room server as strangers and players meet it: quorvel-server in a process of its own, with its default options,
// and clients in other processes over its real port, from many loopback addresses. Each run starts a fresh server.
//
//   server_load [idle|flood|endless]...      (all three when none is named)
//
//   idle     64 addresses, each in a /24 of its own, hold 32 connections each that never log in, and open them again
//            as they are closed, while honest players from other addresses log in by password, each on a new
//            connection. Prints the honest logins' times and how many were refused.
//   flood    32 connections from 2 addresses, logged in, send tiny requests (room lists) as fast as they can, and
//            connect and log in again 0.1 s after they are closed, while 4 players ask for the room list and 4 for
//            their battle's room information ten times a second each. Prints those replies' times without the flood and
//            with it, and the server's processor time.
//   endless  a message that never ends, before a login and after one: how many bytes were written, and how long it
//            took, before the server closed the connection.
//
// QUORVEL_SERVER names another quorvel-server than the one beside this program's folder, and QUORVEL_SERVER_OPTIONS
// options of its own, separated by spaces, for a comparison.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "load.h"
#include "multiplayer/wire/envelope.h"
#include "server/support/room_client.h"

namespace quorvel::load {
namespace {

using namespace std::chrono_literals;

std::string Password(const std::string& name) { return "the secret of " + name; }

// Keeps `per_address` connections from each of `sources` open for `seconds`, never logging in, opening each again as
// soon as it is closed; "opened N, open at the end M".
std::string HoldOpen(int port, const std::vector<std::string>& sources, int per_address, double seconds) {
  RaiseFileLimit();
  std::vector<pollfd> sockets;
  std::vector<std::string> from;
  for (const std::string& source : sources) {
    for (int i = 0; i < per_address; ++i) {
      sockets.push_back({ConnectFrom(source, port, false), POLLIN, 0});
      from.push_back(source);
    }
  }
  long opened = static_cast<long>(sockets.size());
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    ::poll(sockets.data(), sockets.size(), 50);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
      char byte = 0;
      if (sockets[i].fd >= 0 && (sockets[i].revents == 0 || ::recv(sockets[i].fd, &byte, 1, MSG_DONTWAIT) > 0)) {
        continue;
      }
      if (sockets[i].fd >= 0) ::close(sockets[i].fd);
      sockets[i].fd = ConnectFrom(from[i], port, false);
      ++opened;
    }
  }
  int open = 0;
  for (pollfd& socket : sockets) {
    pollfd check{socket.fd, POLLIN, 0};
    if (socket.fd >= 0 && ::poll(&check, 1, 0) == 0) ++open;
    ::close(socket.fd);
  }
  return "connections opened " + std::to_string(opened) + ", of which " + std::to_string(open) +
         " were open at the end";
}

struct Logins {
  std::vector<double> ms;
  int refused = 0;
};

// `players` log in by password `each` times, one after another on new connections, each from an address of its own.
Logins HonestLogins(const ServerProcess& server, int players, int each) {
  std::mutex mutex;
  Logins logins;
  std::vector<std::thread> threads;
  for (int i = 0; i < players; ++i) {
    threads.emplace_back([&, i] {
      const std::string name = "player" + std::to_string(i);
      for (int n = 0; n < each; ++n) {
        const auto begun = Clock::now();
        bool refused = false;
        try {
          RoomClient client(server.RoomPort(), LoopbackAddress(0, 0, 10 + i));
          refused = WireInt(client.Login(name, Password(name)), "rc", -1) != 0;
        } catch (const std::exception&) {
          refused = true;
        }
        const std::lock_guard lock(mutex);
        logins.ms.push_back(MillisecondsSince(begun));
        logins.refused += refused ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return logins;
}

void Idle() {
  const ServerProcess server;
  constexpr int kHonest = 8, kLoginsEach = 25;
  for (int i = 0; i < kHonest; ++i) {
    const std::string name = "player" + std::to_string(i);
    RoomClient(server.RoomPort(), LoopbackAddress(0, 0, 10 + i)).Login(name, Password(name));
  }
  std::cout << "idle: honest logins alone " << Summary(HonestLogins(server, kHonest, kLoginsEach).ms) << '\n';
  std::vector<std::unique_ptr<Forked>> strangers;
  constexpr int kProcesses = 4, kAddresses = 64, kEach = 32;
  constexpr double kSeconds = 40;
  for (int p = 0; p < kProcesses; ++p) {
    std::vector<std::string> sources;
    for (int a = p; a < kAddresses; a += kProcesses) sources.push_back(LoopbackAddress(1, a + 1, 1));
    strangers.push_back(
        std::make_unique<Forked>([&server, sources] { return HoldOpen(server.RoomPort(), sources, kEach, kSeconds); }));
  }
  std::this_thread::sleep_for(3s);
  const double cpu = server.CpuSeconds();
  const auto start = Clock::now();
  const Logins logins = HonestLogins(server, kHonest, kLoginsEach);
  const double seconds = MillisecondsSince(start) / 1000;
  const double busy = (server.CpuSeconds() - cpu) / seconds;
  std::cout << "idle: honest logins beside them " << Summary(logins.ms) << "; refused " << logins.refused << '\n'
            << "idle: the server used " << busy * 100 << " % of a core over " << seconds << " s, "
            << server.ResidentMb() << " MB resident\n";
  for (std::size_t p = 0; p < strangers.size(); ++p) {
    std::cout << "idle: strangers' process " << p + 1 << ": " << strangers[p]->Wait() << '\n';
  }
}

// Keeps `count` connections from `source` logged in as `name` by `code` and sending room-list requests as fast as
// the server takes them, for `seconds`; "requests written, bytes read, connections closed by the server".
std::string Flood(int port, const std::string& source, const std::string& name, const std::string& code, int count,
                  double seconds) {
  std::string requests;
  while (requests.size() < (16u << 10)) requests += WriteJson(MakeRequest(Json::object(), 3, CMD::GETROOMS));
  const std::string login = WriteJson(MakeRequest(
      Json{{"username", name}, {"password", ""}, {"authcode", code}, {"pushid", ""}, {"ver", 1}}, 2, CMD::AUTH));
  struct Flooder {
    int socket = -1;
    std::size_t at = 0;  // in `requests`
    Clock::time_point again{};
  };
  std::vector<Flooder> flooders(static_cast<std::size_t>(count));
  long written = 0, read = 0, closed = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<pollfd> waits(flooders.size());
  while (Clock::now() < end) {
    for (std::size_t i = 0; i < flooders.size(); ++i) {
      Flooder& flooder = flooders[i];
      if (flooder.socket < 0 && Clock::now() >= flooder.again) {
        flooder.socket = ConnectFrom(source, port, true);
        if (flooder.socket >= 0) ::send(flooder.socket, login.data(), login.size(), MSG_NOSIGNAL);
        flooder.at = 0;
      }
      waits[i] = {flooder.socket, static_cast<short>(POLLIN | POLLOUT), 0};
    }
    ::poll(waits.data(), waits.size(), 10);
    for (std::size_t i = 0; i < flooders.size(); ++i) {
      Flooder& flooder = flooders[i];
      if (flooder.socket < 0 || waits[i].revents == 0) continue;
      bool lost = (waits[i].revents & (POLLERR | POLLHUP)) != 0;
      if ((waits[i].revents & POLLIN) != 0) {
        char buffer[65536];
        const ssize_t got = ::recv(flooder.socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0) lost = true;
        read += std::max<ssize_t>(got, 0);
      }
      if (!lost && (waits[i].revents & POLLOUT) != 0) {
        const ssize_t sent = ::send(flooder.socket, requests.data() + flooder.at, requests.size() - flooder.at,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) flooder.at = (flooder.at + static_cast<std::size_t>(sent)) % requests.size();
        if (sent > 0) written += sent;
      }
      if (lost) {
        ::close(flooder.socket);
        flooder.socket = -1;
        flooder.again = Clock::now() + 100ms;
        ++closed;
      }
    }
  }
  for (Flooder& flooder : flooders) ::close(flooder.socket);
  return "bytes of requests written " + std::to_string(written) + ", bytes of replies read " + std::to_string(read) +
         ", connections closed by the server " + std::to_string(closed);
}

struct Replies {
  std::vector<double> rooms, room_information;
};

// 4 players ask for the room list and 4 for their battle's room information, ten times a second each, for `seconds`.
Replies Ask(const std::vector<std::unique_ptr<RoomClient>>& listers,
            const std::vector<std::pair<std::unique_ptr<RoomClient>, int>>& watchers, double seconds) {
  Replies replies;
  std::mutex mutex;
  std::vector<std::thread> askers;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto ask = [&](const std::function<Json()>& request, std::vector<double>& into) {
    while (Clock::now() < end) {
      const auto begun = Clock::now();
      const Json reply = request();
      const double ms = WireInt(reply, "rc", -1) == 0 ? MillisecondsSince(begun) : 1e9;
      {
        const std::lock_guard lock(mutex);
        into.push_back(ms);
      }
      std::this_thread::sleep_until(begun + 100ms);
    }
  };
  for (const auto& lister : listers) {
    askers.emplace_back([&, client = lister.get()] {
      ask([client] { return client->Request(CMD::GETROOMS, Json::object()); }, replies.rooms);
    });
  }
  for (const auto& [watcher, room] : watchers) {
    askers.emplace_back([&, client = watcher.get(), room = room] {
      ask([client, room] { return client->Battle(room, BATTLE_CMD::REQROOMINFO); }, replies.room_information);
    });
  }
  for (std::thread& asker : askers) asker.join();
  return replies;
}

void FloodRun() {
  const ServerProcess server;
  const int port = server.RoomPort();
  std::vector<std::unique_ptr<RoomClient>> listers;
  std::vector<std::pair<std::unique_ptr<RoomClient>, int>> watchers;
  for (int i = 0; i < 4; ++i) {
    listers.push_back(std::make_unique<RoomClient>(port, LoopbackAddress(0, 0, 10 + i)));
    listers.back()->Login("lister" + std::to_string(i), Password("lister"));
    auto watcher = std::make_unique<RoomClient>(port, LoopbackAddress(0, 0, 20 + i));
    watcher->Login("watcher" + std::to_string(i), Password("watcher"));
    // Against the computer, so that the battle begins at once.
    const Json created = watcher->Request(CMD::CREATEGAME, Json{{"password", ""},
                                                                {"armynum", 5},
                                                                {"turntime", 5},
                                                                {"observer", false},
                                                                {"userids", {watcher->uid, kSeatComputer, -1, -1}}});
    watchers.emplace_back(std::move(watcher), WireInt(created["payload"], "roomid"));
  }
  constexpr double kSeconds = 20;
  double cpu = server.CpuSeconds();
  const Replies calm = Ask(listers, watchers, kSeconds);
  std::cout << "flood: without it, room lists " << Summary(calm.rooms) << "\nflood: without it, room information "
            << Summary(calm.room_information) << "\nflood: without it the server used "
            << (server.CpuSeconds() - cpu) / kSeconds * 100 << " % of a core\n";

  std::vector<std::unique_ptr<Forked>> flooders;
  for (int a = 0; a < 2; ++a) {
    const std::string source = LoopbackAddress(0, 2 + a, 1), name = "flooder" + std::to_string(a);
    RoomClient first(port, source);
    first.Login(name, Password(name));
    flooders.push_back(std::make_unique<Forked>(
        [port, source, name, code = first.code] { return Flood(port, source, name, code, 16, kSeconds + 4); }));
  }
  std::this_thread::sleep_for(2s);
  cpu = server.CpuSeconds();
  const Replies flooded = Ask(listers, watchers, kSeconds);
  std::cout << "flood: beside it, room lists " << Summary(flooded.rooms) << "\nflood: beside it, room information "
            << Summary(flooded.room_information) << "\nflood: beside it the server used "
            << (server.CpuSeconds() - cpu) / kSeconds * 100 << " % of a core\n";
  for (std::size_t a = 0; a < flooders.size(); ++a) {
    std::cout << "flood: flooders' address " << a + 1 << ": " << flooders[a]->Wait() << '\n';
  }
  for (const std::string& line : server.LogLines("too many messages"))
    std::cout << "flood: the server's log: " << line << '\n';
}

void Endless() {
  const ServerProcess server;
  for (const bool logged_in : {false, true}) {
    RoomClient client(server.RoomPort(), LoopbackAddress(0, 0, 30));
    if (logged_in) client.Login("endless", Password("endless"));
    client.SendBytes(R"({"seq":2,"cmd":5,"x":")");
    const auto start = Clock::now();
    const std::size_t sent = client.SendUntilClosed(std::string(64 << 10, 'x'), std::size_t{8} << 30, 10);
    const double ms = MillisecondsSince(start);
    std::cout << "endless: " << (logged_in ? "after" : "before") << " a login, closed "
              << (client.ClosedByServer(1) ? "" : "NOT ") << "after " << static_cast<double>(sent) / (1 << 20)
              << " MiB written in " << ms << " ms\n";
  }
}

}  // namespace
}  // namespace quorvel::load

int main(int argc, char** argv) {
  using namespace quorvel::load;
  return RunNamed(argc, argv, {{"idle", Idle}, {"flood", FloodRun}, {"endless", Endless}});
}
