/*
 * Starts the server program as a child process and learns its ports from what it prints. The
 * constructor passes port 0 for both services, reads two lines from the child's standard output
 * through a pipe, and returns only once both ports are known.
 */
#include "server/support/server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace quorvel {
namespace {

// Taken from the running program's own path, so the working directory does not matter.
Path ServerProgram() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../bin/quorvel-server"; }

// The port at the end of a line such as "listening on http://127.0.0.1:2568".
int PortAtEnd(const std::string& line) {
  // The last colon is the one before the port, as the address has another after "http". A line
  // without one gives 0, which the constructor takes as a failed start.
  const std::size_t colon = line.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

}  // namespace

ServerProcess::ServerProcess(const Path& data_dir, const std::vector<std::string>& options) {
  const std::string program = ServerProgram().string();
  std::vector<std::string> words = {program, "--data-dir", data_dir.string(), "--web-port", "0", "--room-port", "0"};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // These pointers reach into `words`, which must not change from here until `execv`, and the list
  // must end in a null.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("cannot make a pipe");
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // With the parent's copy of the write end closed, a child that exits early gives end of file
  // here instead of an endless wait.
  FILE* lines = ::fdopen(out[0], "r");
  char line[256];
  // The order matters: the first line printed is read as the web port, the second as the room
  // port.
  for (int* port : {&web_port_, &room_port_}) {
    if (lines && std::fgets(line, sizeof line, lines)) *port = PortAtEnd(line);
  }
  if (lines) std::fclose(lines);
  if (web_port_ <= 0 || room_port_ <= 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("quorvel-server did not start: " + program);
  }
}

// Waiting after the signal reaps the child and means that it no longer uses the data folder once
// this returns.
ServerProcess::~ServerProcess() {
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace quorvel
