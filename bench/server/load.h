#pragma once

// What the server's load programs share: the real quorvel-server in a process of its own, with its default options
// but for free ports and a fresh data folder; work forked into processes of their own; and the figures.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/files.h"

namespace quorvel::load {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start);
double Percentile(std::vector<double> values, double share);
// "N: median M ms, 95 % within P ms, 99 % within Q ms, slowest S ms".
std::string Summary(const std::vector<double>& ms);
// Runs those of `runs` that the command line names, in its order, or all when it names none; the program's exit
// status: 2 for a name it does not know, 1 when a run fails.
int RunNamed(int argc, char** argv, const std::vector<std::pair<std::string, std::function<void()>>>& runs);
// The machine's load average over 1, 5 and 15 minutes.
std::string LoadAverage();
// The soft limit of open files, raised to the hard one, for clients that hold many connections.
void RaiseFileLimit();

// quorvel-server, from beside this program's folder (build/release/bin) or QUORVEL_SERVER, started with `options`
// and those of QUORVEL_SERVER_OPTIONS only, on free ports in a fresh data folder. Its log is kept, and it is stopped
// with SIGTERM at the end.
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int RoomPort() const { return room_port_; }
  int WebPort() const { return web_port_; }
  Path DataFolder() const { return folder_.path() / "data"; }
  // Processor time, user and system, used so far.
  double CpuSeconds() const;
  double ResidentMb() const;
  // The lines of its log that hold `text`.
  std::vector<std::string> LogLines(const std::string& text) const;

 private:
  TemporaryFolder folder_;
  pid_t pid_ = -1;
  int room_port_ = 0, web_port_ = 0;
};

// `work` in a forked process of its own, which ends by itself and hands back one line of text. Fork before starting
// threads of this process.
class Forked {
 public:
  explicit Forked(const std::function<std::string()>& work);
  ~Forked();
  Forked(const Forked&) = delete;
  Forked& operator=(const Forked&) = delete;

  // Waits for the end; its line.
  std::string Wait();

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
};

// 127.A.B.C, which Linux routes to the loopback, for `source` addresses of their own.
std::string LoopbackAddress(int a, int b, int c);
// A connection to the room server from `source`, not yet connected when `blocking` is false; -1 when it fails.
int ConnectFrom(const std::string& source, int port, bool blocking);

}  // namespace quorvel::load
