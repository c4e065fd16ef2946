#include "load.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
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

int RunNamed(int argc, char** argv, const std::vector<std::pair<std::string, std::function<void()>>>& runs) {
  std::vector<std::string> named(argv + 1, argv + argc);
  if (named.empty()) {
    for (const auto& [name, run] : runs) named.push_back(name);
  }
  try {
    for (const std::string& name : named) {
      const auto found = std::ranges::find_if(runs, [&](const auto& run) { return run.first == name; });
      if (found == runs.end()) {
        std::cerr << "no such run: " << name << '\n';
        return 2;
      }
      found->second();
      std::cout << name << ": load average " << LoadAverage() << '\n';
    }
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
  return 0;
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

Path ServerProgram() {
  if (const char* named = std::getenv("QUORVEL_SERVER")) return named;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "quorvel-server";
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& options) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("no pipe");
  const std::string program = ServerProgram().string();
  const std::string log = (folder_.path() / "server.log").string();
  std::vector<std::string> arguments = {
      program, "--data-dir", (folder_.path() / "data").string(), "--web-port", "0", "--room-port", "0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  if (const char* more = std::getenv("QUORVEL_SERVER_OPTIONS")) {
    std::istringstream words(more);
    for (std::string word; words >> word;) arguments.push_back(word);
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int errors = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errors, STDERR_FILENO);
    ::close(out[0]);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // "listening on ...", then "rooms on ADDRESS:PORT".
  std::string text;
  char byte = 0;
  while (text.find("rooms on") == std::string::npos || text.back() != '\n') {
    if (::read(out[0], &byte, 1) != 1) throw std::runtime_error("quorvel-server did not start: " + program);
    text += byte;
  }
  ::close(out[0]);
  text.pop_back();
  room_port_ = std::stoi(text.substr(text.rfind(':') + 1));
  const std::string web = text.substr(0, text.find('\n'));
  web_port_ = std::stoi(web.substr(web.rfind(':') + 1));
}

ServerProcess::~ServerProcess() {
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

double ServerProcess::CpuSeconds() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // After the program's name in brackets: fields 3 on; user and system time are the 14th and 15th.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ServerProcess::ResidentMb() const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

std::vector<std::string> ServerProcess::LogLines(const std::string& text) const {
  std::ifstream file(folder_.path() / "server.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (line.find(text) != std::string::npos) lines.push_back(line);
  }
  return lines;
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
