// How long players wait to log in while strangers press on the room server, and what strangers' refused logins
// leave in its memory. Each run starts a fresh `quorvel-server` in a process of its own, with its default options and
// the real cost of a password, and speaks to it over loopback from this process:
//
//   guessers   40 connections, each from an address of its own, guess the passwords of other existing players
//              without a pause, while honest players log in by password;
//   idle       one address opens 6,000 connections that never log in and opens them again as they are closed, while
//              honest players log in by password;
//   burst      300 new players, connected from 50 addresses, log in for the first time at the same moment, each
//              trying again when told to, after the seconds it is told;
//   names      100,000 logins with distinct names of 60,000 bytes, from 100 addresses, each refused; the server's
//              resident memory before and after.
//
//   login_benchmark [guessers|idle|burst|names]...
//
// Prints for each timed run "<run>: honest logins N: median M ms, 99 % within P ms", and for names the growth.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <latch>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/base/engine_log.h"
#include "load.h"
#include "multiplayer/wire/envelope.h"
#include "server/support/room_client.h"

namespace quorvel {
namespace {

using load::Clock;
using load::Percentile;
using load::ServerProcess;

constexpr int kHonestPlayers = 4;
constexpr int kHonestLogins = 60;  // by each of them
constexpr int kUsers = 50;

void Print(const std::string& run, const std::string& what, const std::vector<double>& ms);

double Since(Clock::time_point start) { return load::MillisecondsSince(start); }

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

// The players and the victims of the guessers, made by their first logins.
void MakeUsers(const ServerProcess& server) {
  std::vector<std::thread> makers;
  for (int t = 0; t < 5; ++t) {
    makers.emplace_back([&server, t] {
      for (int i = t; i < kUsers; i += 5) {
        LogInPatiently(server.RoomPort(), "127.0.0.1", Name(i), Password(i));
        LogInPatiently(server.RoomPort(), "127.0.0.1", Victim(i), Password(i));
      }
    });
  }
  for (std::thread& maker : makers) maker.join();
}

void Guessers() {
  const ServerProcess server;
  MakeUsers(server);
  std::atomic<bool> stop = false;
  std::atomic<long> guesses = 0;
  std::vector<std::thread> guessers;
  for (int g = 0; g < 40; ++g) {
    guessers.emplace_back([&, g] {
      const std::string source = "127.0.2." + std::to_string(g + 1);
      for (long n = 0; !stop; ++n) {
        try {
          RoomClient client(server.RoomPort(), source);
          for (int i = 0; i < 20 && !stop; ++i, ++guesses) {
            client.Login(Victim(static_cast<int>((g + n + i) % kUsers)), "guess " + std::to_string(n * 20 + i));
          }
        } catch (const std::exception&) {
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::vector<double> ms = HonestLogins(server.RoomPort());
  stop = true;
  for (std::thread& guesser : guessers) guesser.join();
  Print("guessers", "honest logins", ms);
  std::cout << "guessers: " << guesses << " guesses answered\n";
}

// Opens connections from `source` without end; each one closed is opened again a little later.
void HoldOpen(int port, const char* source, int count, const std::atomic<bool>& stop, std::atomic<int>& open) {
  load::RaiseFileLimit();
  std::vector<int> sockets(static_cast<std::size_t>(count), -1);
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
        socket = load::ConnectFrom(source, port, false);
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
  const ServerProcess server;
  MakeUsers(server);
  std::atomic<bool> stop = false;
  std::atomic<int> open = 0;
  std::thread holder([&] { HoldOpen(server.RoomPort(), "127.0.0.3", 6000, stop, open); });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::vector<double> ms = HonestLogins(server.RoomPort());
  const int held = open;
  stop = true;
  holder.join();
  Print("idle", "honest logins", ms);
  std::cout << "idle: 6000 connections tried, " << held << " of them open at the end\n";
}

// Each player connects first; then all log in at once, and each tries again on its connection when told to.
void Burst() {
  constexpr int kPlayers = 300, kAddresses = 50;
  const ServerProcess server;
  std::mutex mutex;
  std::vector<double> ms;
  std::latch connected(kPlayers + 1);
  Clock::time_point start;
  std::vector<std::thread> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.emplace_back([&, i] {
      const std::string source = "127.0.1." + std::to_string(i % kAddresses + 1);
      auto client = std::make_unique<RoomClient>(server.RoomPort(), source);
      connected.arrive_and_wait();
      std::optional<double> took;
      for (int attempt = 0; attempt < 100 && !took && Since(start) < 120000; ++attempt) {
        try {
          const Json reply = client->Login(Name(i), Password(i));
          const int rc = WireInt(reply, "rc", -1);
          if (rc == 0) took = Since(start);
          if (rc != static_cast<int>(WireError::SERVER_BUSY)) break;
          ++(WireText(reply, "err") == kLoginBusy ? turned_away : held_back);
          std::this_thread::sleep_for(std::chrono::seconds(WireInt(reply["payload"], kRetryAfter, 1)));
        } catch (const std::exception&) {
          client = std::make_unique<RoomClient>(server.RoomPort(), source);
        }
      }
      const std::lock_guard lock(mutex);
      ms.push_back(took.value_or(1e9));
    });
  }
  start = Clock::now();
  connected.arrive_and_wait();
  for (std::thread& player : players) player.join();
  Print("burst", "first logins", ms);
}

// Logins with names that no user may have, each distinct and long, as a stranger sends them to fill the memory.
void Names() {
  // Enough addresses that none runs beyond its budget of messages, as the server can answer only so many.
  constexpr int kLogins = 100000, kConnections = 100;
  constexpr std::size_t kNameBytes = 60000;
  const ServerProcess server;
  LogInPatiently(server.RoomPort(), "127.0.0.1", Name(0), Password(0));
  const double before = server.ResidentMb();
  std::atomic<int> refused = 0, other = 0, reconnected = 0;
  const auto start = Clock::now();
  std::vector<std::thread> senders;
  for (int c = 0; c < kConnections; ++c) {
    senders.emplace_back([&, c] {
      const std::string source = "127.0.3." + std::to_string(c + 1);
      std::string name(kNameBytes, 'n');
      auto client = std::make_unique<RoomClient>(server.RoomPort(), source);
      for (int i = c; i < kLogins && Since(start) < 300000; i += kConnections) {
        const std::string number = std::to_string(i);
        name.replace(0, number.size(), number);
        // A connection on which nobody logs in is closed after a while; the login is then sent again on a new one.
        for (int attempt = 0; attempt < 2; ++attempt) {
          try {
            const int rc = WireInt(client->Login(name, "guess"), "rc", -1);
            ++(rc == static_cast<int>(WireError::WRONG_LOGIN) ? refused : other);
            break;
          } catch (const std::exception&) {
            ++reconnected;
            client = std::make_unique<RoomClient>(server.RoomPort(), source);
          }
        }
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  const double seconds = Since(start) / 1000;
  const double after = server.ResidentMb();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double settled = server.ResidentMb();
  std::cout << "names: " << refused << " logins with names of " << kNameBytes << " bytes refused, " << other
            << " answered otherwise, " << reconnected << " connections closed by the server, in " << seconds << " s\n";
  std::cout << "names: server memory before " << before << " MB, after " << after << " MB, 2 s later " << settled
            << " MB: grown by " << std::max(after, settled) - before << " MB\n";
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  quorvel::SetLogLevel(quorvel::LogLevel::Error);
  return quorvel::load::RunNamed(
      argc, argv,
      {{"guessers", quorvel::Guessers}, {"idle", quorvel::Idle}, {"burst", quorvel::Burst}, {"names", quorvel::Names}});
}
