#include "load.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvel::load {

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

std::string Summary(const std::vector<double>& ms) {
  std::ostringstream out;
  out.precision(3);
  out << ms.size() << ": median " << Percentile(ms, 0.5) << " ms, 95 % within " << Percentile(ms, 0.95)
      << " ms, 99 % within " << Percentile(ms, 0.99) << " ms, slowest " << Percentile(ms, 1) << " ms";
  return out.str();
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void RaiseFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

namespace {

std::vector<std::string> WithOptionsOfTheLoad(std::vector<std::string> options) {
  if (const char* more = std::getenv("QUORVEL_SERVER_OPTIONS")) {
    std::istringstream words(more);
    for (std::string word; words >> word;) options.push_back(word);
  }
  return options;
}

}  // namespace

LoadedServer::LoadedServer(const std::vector<std::string>& options)
    : process_(folder_.path() / "data", WithOptionsOfTheLoad(options)) {}

double LoadedServer::CpuSeconds() const {
  std::ifstream file("/proc/" + std::to_string(process_.Pid()) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // After the program's name in brackets come fields 3 on; user and system time are the 14th and 15th.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double LoadedServer::ResidentMb() const {
  std::ifstream file("/proc/" + std::to_string(process_.Pid()) + "/status");
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

Forked::Forked(const std::function<std::string()>& work) {
  int line[2];
  if (::pipe(line) != 0) throw std::runtime_error("no pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(line[0]);
    std::string text;
    try {
      text = work();
    } catch (const std::exception& error) {
      text = std::string("failed: ") + error.what();
    }
    text += '\n';
    [[maybe_unused]] const ssize_t written = ::write(line[1], text.data(), text.size());
    // Without the destructors of what the parent holds, its server among them.
    ::_exit(0);
  }
  ::close(line[1]);
  pipe_ = line[0];
}

Forked::~Forked() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (pipe_ >= 0) ::close(pipe_);
}

std::string Forked::Wait() {
  std::string text;
  char byte = 0;
  while (::read(pipe_, &byte, 1) == 1 && byte != '\n') text += byte;
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return text;
}

std::string LoopbackAddress(int a, int b, int c) {
  return "127." + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

int ConnectFrom(const std::string& source, int port, bool blocking) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
  if (socket < 0) return -1;
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      (::connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
    ::close(socket);
    return -1;
  }
  return socket;
}

}  // namespace quorvel::load
