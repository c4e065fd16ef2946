// How long honest players wait to log in while strangers press on the room server, with its own limits and the real
// cost of a password. Three runs, each on a fresh server in this process:
//
//   guessers   40 connections, each from an address of its own, guess the passwords of other existing players
//              without a pause, while honest players log in by password;
//   idle       one address opens 6,000 connections that never log in and opens them again as they are closed, while
//              honest players log in by password;
//   burst      300 new players log in for the first time at once, from 30 addresses, each trying again when told to.
//
//   login_benchmark [guessers|idle|burst]...
//
// Prints for each "<run>: honest logins N: median M ms, 99 % within P ms".

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "multiplayer/wire/envelope.h"
#include "server/rooms/room_server.h"
#include "server/support/room_client.h"

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHonestPlayers = 4;
constexpr int kHonestLogins = 60;  // by each of them
constexpr int kUsers = 50;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void Print(const std::string& run, const std::string& what, const std::vector<double>& ms);

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::atomic<int> held_back = 0, turned_away = 0;  // honest logins told to wait, for a lack of room or as throttled

// Logs in until it is let in, waiting as the server says; the time from the first try to the last reply.
std::optional<double> LogInPatiently(int port, const std::string& source, const std::string& name,
                                     const std::string& password) {
  const auto start = Clock::now();
  for (int attempt = 0; attempt < 100; ++attempt) {
    RoomClient client(port, source);
    const Json reply = client.Login(name, password);
    const int rc = WireInt(reply, "rc", -1);
    if (rc == 0) return Since(start);
    if (rc != static_cast<int>(WireError::SERVER_BUSY)) return std::nullopt;
    ++(WireText(reply, "err") == kLoginBusy ? turned_away : held_back);
    std::this_thread::sleep_for(std::chrono::seconds(WireInt(reply["payload"], kRetryAfter, 1)));
  }
  return std::nullopt;
}

void Print(const std::string& run, const std::string& what, const std::vector<double>& ms) {
  std::cout << run << ": " << what << " " << ms.size() << ": median " << Percentile(ms, 0.5) << " ms, 99 % within "
            << Percentile(ms, 0.99) << " ms; told to come back " << turned_away.exchange(0)
            << " times for a lack of room, " << held_back.exchange(0) << " times as throttled\n";
}

std::string Name(int i) { return "player" + std::to_string(i); }
// The players whose passwords are guessed: others than those who are timed.
std::string Victim(int i) { return "victim" + std::to_string(i); }
std::string Password(int i) { return "the secret of player " + std::to_string(i); }

// Honest players log in by password, one after another each, from 127.0.0.1; their times.
std::vector<double> HonestLogins(int port) {
  std::mutex mutex;
  std::vector<double> ms;
  std::vector<std::thread> players;
  for (int p = 0; p < kHonestPlayers; ++p) {
    players.emplace_back([&, p] {
      for (int i = 0; i < kHonestLogins; ++i) {
        const int user = (p * kHonestLogins + i) % kUsers;
        const std::optional<double> took = LogInPatiently(port, "127.0.0.1", Name(user), Password(user));
        const std::lock_guard lock(mutex);
        ms.push_back(took.value_or(1e9));
      }
    });
  }
  for (std::thread& player : players) player.join();
  return ms;
}

struct Server {
  Server() {
    options.port = 0;
    options.accounts = folder.path() / "accounts.db";
    rooms.emplace(server::World::Load(), options);
  }
  int Port() const { return rooms->Port(); }
  void MakeUsers() const {
    std::vector<std::thread> makers;
    for (int t = 0; t < 5; ++t) {
      makers.emplace_back([this, t] {
        for (int i = t; i < kUsers; i += 5) {
          LogInPatiently(Port(), "127.0.0.1", Name(i), Password(i));
          LogInPatiently(Port(), "127.0.0.1", Victim(i), Password(i));
        }
      });
    }
    for (std::thread& maker : makers) maker.join();
  }
  TemporaryFolder folder;
  server::RoomOptions options;
  std::optional<server::RoomServer> rooms;
};

void Guessers() {
  const Server server;
  server.MakeUsers();
  std::atomic<bool> stop = false;
  std::atomic<long> guesses = 0;
  std::vector<std::thread> guessers;
  for (int g = 0; g < 40; ++g) {
    guessers.emplace_back([&, g] {
      const std::string source = "127.0.2." + std::to_string(g + 1);
      for (long n = 0; !stop; ++n) {
        try {
          RoomClient client(server.Port(), source);
          for (int i = 0; i < 20 && !stop; ++i, ++guesses) {
            client.Login(Victim(static_cast<int>((g + n + i) % kUsers)), "guess " + std::to_string(n * 20 + i));
          }
        } catch (const std::exception&) {
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::vector<double> ms = HonestLogins(server.Port());
  stop = true;
  for (std::thread& guesser : guessers) guesser.join();
  Print("guessers", "honest logins", ms);
  std::cout << "guessers: " << guesses << " guesses answered\n";
}

// Opens connections from `source` without end; each one closed is opened again a little later.
void HoldOpen(int port, const char* source, int count, const std::atomic<bool>& stop, std::atomic<int>& open) {
  std::vector<int> sockets(static_cast<std::size_t>(count), -1);
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &from.sin_addr);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(static_cast<uint16_t>(port));
  while (!stop) {
    int alive = 0;
    for (int& socket : sockets) {
      if (socket >= 0) {
        pollfd check{socket, POLLIN, 0};
        char byte = 0;
        if (::poll(&check, 1, 0) > 0 && ::recv(socket, &byte, 1, MSG_DONTWAIT) <= 0) {
          ::close(socket);
          socket = -1;
        }
      }
      if (socket < 0) {
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from);
        ::connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to);
      } else {
        ++alive;
      }
    }
    open = alive;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (const int socket : sockets) ::close(socket);
}

void Idle() {
  const Server server;
  server.MakeUsers();
  std::atomic<bool> stop = false;
  std::atomic<int> open = 0;
  std::thread holder([&] { HoldOpen(server.Port(), "127.0.0.3", 6000, stop, open); });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::vector<double> ms = HonestLogins(server.Port());
  const int held = open;
  stop = true;
  holder.join();
  Print("idle", "honest logins", ms);
  std::cout << "idle: 6000 connections tried, " << held << " of them open at the end\n";
}

void Burst() {
  const Server server;
  std::mutex mutex;
  std::vector<double> ms;
  std::vector<std::thread> players;
  for (int i = 0; i < 300; ++i) {
    players.emplace_back([&, i] {
      const std::optional<double> took =
          LogInPatiently(server.Port(), "127.0.1." + std::to_string(i % 30 + 1), Name(i), Password(i));
      const std::lock_guard lock(mutex);
      ms.push_back(took.value_or(1e9));
    });
  }
  for (std::thread& player : players) player.join();
  Print("burst", "first logins", ms);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  quorvel::SetLogLevel(quorvel::LogLevel::Error);
  std::vector<std::string> runs(argv + 1, argv + argc);
  if (runs.empty()) runs = {"guessers", "idle", "burst"};
  try {
    for (const std::string& run : runs) {
      if (run == "guessers") {
        quorvel::Guessers();
      } else if (run == "idle") {
        quorvel::Idle();
      } else if (run == "burst") {
        quorvel::Burst();
      } else {
        std::cerr << "no such run: " << run << '\n';
        return 2;
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
