#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "engine/base/environment.h"
#include "server/web/web_server.h"

namespace quorvel::server {
namespace {

constexpr int kUsageError = 2;
constexpr int kHighestPort = 65535;

int Fail(std::string_view reason, int status = EXIT_FAILURE) {
  std::cerr << "quorvel-server: " << reason << '\n';
  return status;
}

int Serve(const WebOptions& options) {
  // Blocked before any thread starts, so that they all leave these signals to this one.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (const int signal : {SIGTERM, SIGINT}) sigaddset(&stop_signals, signal);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  const WebServer web(options);
  std::cout << "listening on " << web.Root() << std::endl;
  int received = 0;
  sigwait(&stop_signals, &received);
  return EXIT_SUCCESS;
}

int Main(int argc, char** argv) {
  WebOptions options{.data_dir = DefaultDataFolder("quorvel-server")};
  CLI::App command("Quorvel's server: news, the player's guide and downloadable stories", "quorvel-server");
  command.option_defaults()->always_capture_default();
  command.add_option("--data-dir", options.data_dir, "Where stories, counts and feedback are kept")->type_name("DIR");
  command.add_option("--listen", options.address, "The address to listen on")->type_name("ADDRESS");
  command.add_option("--web-port", options.port, "The web service's port; 0 takes any free one")
      ->type_name("N")
      ->check(CLI::Range(0, kHighestPort));
  try {
    command.parse(argc, argv);
  } catch (const CLI::Success& answered) {
    return command.exit(answered);
  } catch (const CLI::ParseError& error) {
    return Fail(error.what(), kUsageError);
  }
  return Serve(options);
}

}  // namespace
}  // namespace quorvel::server

int main(int argc, char** argv) {
  try {
    return quorvel::server::Main(argc, argv);
  } catch (const std::exception& error) {
    return quorvel::server::Fail(error.what());
  }
}
