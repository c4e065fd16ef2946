// How the web service holds against strangers. Each run starts quorvel-server in a process of its own, with its
// default limits, and measures it from this process over its real port, as players meet it:
//
//   slow       500 connections from 10 addresses send their headers a byte a second, and are opened again as they
//              are closed, for 75 s (longer than a request may take), while honest players from other addresses load
//              pages one after another;
//   feedback   one address posts feedback of 15 MB again and again for 60 s, waiting as long as Retry-After says when
//              that falls within the run, and a second otherwise.
//
//   web_benchmark [slow|feedback]...
//
// Prints "slow: honest page loads N: median M ms, 95 % within P ms, ..." and "feedback: ... stored S MB ...".

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "load.h"

namespace quorvel {
namespace {

using load::Clock;

constexpr int kSlowAddresses = 10, kSlowConnections = 500;
constexpr auto kSlowRun = std::chrono::seconds(75), kSlowWarmUp = std::chrono::seconds(5);
constexpr int kHonestPlayers = 4;
constexpr double kLoadTimeout = 10;  // seconds; a load that takes longer counts as this long, and failed
constexpr auto kFeedbackRun = std::chrono::seconds(60);
constexpr std::size_t kFeedbackSave = 15000000;

// Sends a whole request and reads until the server closes; the reply, or nothing when the time ran out first.
std::optional<std::string> Exchange(int port, const std::string& source, const std::string& request, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const int socket = load::ConnectFrom(source, port, true);
  if (socket < 0) return std::nullopt;
  const timeval wait{.tv_sec = static_cast<time_t>(seconds), .tv_usec = 0};
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  std::size_t sent = 0;
  while (sent < request.size() && Clock::now() < end) {
    const ssize_t written = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (written <= 0) break;
    sent += static_cast<std::size_t>(written);
  }
  std::string reply;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    pollfd readable{socket, POLLIN, 0};
    if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) <= 0) {
      ::close(socket);
      return std::nullopt;
    }
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(socket);
  return reply;
}

std::string Get(const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// The slow strangers: each second, every connection sends the next byte of a header that never ends, and one that
// the server closed is opened again.
class SlowClients {
 public:
  explicit SlowClients(int port) : port_(port), sockets_(kSlowConnections, -1), sent_(kSlowConnections, 0) {}
  ~SlowClients() {
    for (const int socket : sockets_) {
      if (socket >= 0) ::close(socket);
    }
  }

  void Tick() {
    static const std::string header =
        "GET /quorvel1/cfg.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(4000, 'x');
    for (int i = 0; i < kSlowConnections; ++i) {
      int& socket = sockets_[i];
      if (socket >= 0 && ClosedByServer(socket)) {
        ::close(socket);
        socket = -1;
        ++closed_;
      }
      if (socket < 0) {
        socket = load::ConnectFrom(load::LoopbackAddress(0, 1, i % kSlowAddresses + 1), port_, false);
        ++opened_;
        sent_[i] = 0;
        continue;
      }
      std::size_t& at = sent_[i];
      if (::send(socket, header.data() + at % header.size(), 1, MSG_NOSIGNAL) == 1) ++at;
    }
  }
  // Those that the server has kept for more than a second.
  int Held() const {
    int held = 0;
    for (int i = 0; i < kSlowConnections; ++i) held += sockets_[i] >= 0 && sent_[i] >= 2 ? 1 : 0;
    return held;
  }
  long Opened() const { return opened_; }
  long Closed() const { return closed_; }

 private:
  static bool ClosedByServer(int socket) {
    pollfd readable{socket, POLLIN, 0};
    if (::poll(&readable, 1, 0) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN);
  }

  int port_;
  std::vector<int> sockets_;
  std::vector<std::size_t> sent_;  // bytes of the header, by connection
  long opened_ = 0, closed_ = 0;
};

void Slow() {
  const load::ServerProcess server;
  const int port = server.WebPort();
  std::atomic<bool> stop = false;
  SlowClients strangers(port);
  std::thread slow([&] {
    while (!stop) {
      const auto next = Clock::now() + std::chrono::seconds(1);
      strangers.Tick();
      std::this_thread::sleep_until(next);
    }
  });
  std::this_thread::sleep_for(kSlowWarmUp);

  const std::vector<std::string> pages = {
      Get("/quorvel1/client.php?cmd=getstorylist&exver=200&page=1&pagesize=9&topmode=0"),
      Get("/quorvel1/cfg.php?exver=200&platform=Linux&lan=en"),
      Get("/typecho/storys.html?action=storycomment&app=quorvel1&sid=101"),
      Get("/quorvel1/client.php?cmd=getbysid&exver=200&sid=101&downloadcode=")};
  std::mutex mutex;
  std::vector<double> ms;
  int failed = 0;
  const auto end = Clock::now() + kSlowRun - kSlowWarmUp;
  std::vector<std::thread> players;
  for (int p = 0; p < kHonestPlayers; ++p) {
    players.emplace_back([&, p] {
      const std::string source = load::LoopbackAddress(0, 2, p + 1);
      for (int n = 0; Clock::now() < end && n < 100000; ++n) {
        const auto start = Clock::now();
        const std::optional<std::string> reply = Exchange(port, source, pages[n % pages.size()], kLoadTimeout);
        const bool whole = reply && reply->starts_with("HTTP/1.1 200");
        {
          const std::lock_guard lock(mutex);
          ms.push_back(whole ? load::MillisecondsSince(start) : kLoadTimeout * 1000);
          failed += whole ? 0 : 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  }
  for (std::thread& player : players) player.join();
  const int held = strangers.Held();
  stop = true;
  slow.join();
  std::cout << "slow: honest page loads " << ms.size() << ": median " << load::Percentile(ms, 0.5)
            << " ms, 95 % within " << load::Percentile(ms, 0.95) << " ms, slowest " << load::Percentile(ms, 1)
            << " ms, failed " << failed << "; slow connections " << kSlowConnections << " from " << kSlowAddresses
            << " addresses, opened " << strangers.Opened() << " times, closed by the server " << strangers.Closed()
            << " times, " << held << " held at the end; server memory at the end " << server.ResidentMb() << " MB\n";
}

void Feedback() {
  const load::ServerProcess server;
  const std::string form = "email=a%40b.org&appver=1.0.0&des=slow&file=" + std::string(kFeedbackSave, 'A');
  const std::string request =
      "POST /quorvel1/client.php?cmd=feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\nConnection: close\r\nContent-Length: " +
      std::to_string(form.size()) + "\r\n\r\n" + form;
  const auto start = Clock::now();
  const auto end = start + kFeedbackRun;
  int taken = 0, refused = 0, posts = 0;
  std::string reason;
  while (Clock::now() < end && posts < 1000) {
    ++posts;
    const std::optional<std::string> reply = Exchange(server.WebPort(), load::LoopbackAddress(0, 3, 1), request, 30);
    if (!reply) continue;
    const bool ok = reply->find("\"rc\":0") != std::string::npos;
    ++(ok ? taken : refused);
    const std::size_t info = reply->find("\"info\":\"");
    if (!ok && info != std::string::npos) reason = reply->substr(info + 8, reply->find('"', info + 8) - info - 8);
    const std::size_t retry = reply->find("Retry-After: ");
    // A wait beyond the run is cut to a second: a stubborn sender tries on.
    const int wait = retry == std::string::npos ? 0 : std::atoi(reply->c_str() + retry + 13);
    std::this_thread::sleep_for(Clock::now() + std::chrono::seconds(wait) < end ? std::chrono::seconds(wait)
                                                                                : std::chrono::seconds(1));
  }
  const double seconds = load::MillisecondsSince(start) / 1000;
  const auto stored = std::filesystem::file_size(server.DataFolder() / "server.db");
  std::cout << "feedback: " << posts << " posts of " << kFeedbackSave / 1000000 << " MB from one address in " << seconds
            << " s: " << taken << " taken, " << refused << " refused (\"" << reason << "\"); stored "
            << static_cast<double>(stored) / 1e6 << " MB\n";
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  return quorvel::load::RunNamed(argc, argv, {{"slow", quorvel::Slow}, {"feedback", quorvel::Feedback}});
}
