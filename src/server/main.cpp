/*
 * Reads the command line into the options of a web service and a room server, runs both in one
 * process and stops at SIGTERM or SIGINT. `Main` fills the options and hands them to `Serve`,
 * which starts the room server first, because the web server's options carry the address and port
 * that the room server got. Failures leave through `Fail` as a message and an exit status.
 */
#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "engine/base/environment.h"
#include "server/rooms/descriptors.h"
#include "server/rooms/room_server.h"
#include "server/web/web_server.h"

namespace quorvel::server {
namespace {

constexpr int kUsageError = 2;
constexpr int kHighestPort = 65535;

int Fail(std::string_view reason, int status = EXIT_FAILURE) {
  std::cerr << "quorvel-server: " << reason << '\n';
  return status;
}

// The address that the game is told to connect to: an IPv4 literal.
std::string Announced(const std::string& address) {
  // The wildcard address can be listened on but not sensibly announced, and a colon marks an IPv6
  // literal; either becomes the loopback address. Other text passes unchanged.
  return address == "0.0.0.0" || address.find(':') != std::string::npos ? "127.0.0.1" : address;
}

int Serve(WebOptions options, RoomOptions rooms) {
  // Blocked before any thread starts, so that they all leave these signals to this one.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  for (const int signal : {SIGTERM, SIGINT}) sigaddset(&stop_signals, signal);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A write to a connection that its peer has closed now fails with EPIPE instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  // Likewise, a write past the file size limit fails with EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);

  rooms.connections = FitDescriptors(rooms.connections);
  rooms.address = options.address;
  rooms.accounts = options.data_dir / "accounts.db";
  std::error_code unusable;
  // SQLite creates a missing database file but not the folder around it, so this comes before the
  // room server starts. A folder that already exists is no error.
  std::filesystem::create_directories(options.data_dir, unusable);
  if (unusable) return Fail("cannot use " + options.data_dir.string() + ": " + unusable.message());
  const RoomServer room_server(World::Load(), rooms);
  // Asked of the running server, not copied from the options: with `--room-port 0` the real port
  // is known only now.
  options.rooms = ServerMultiplay{.ip = Announced(room_server.Address()), .port = room_server.Port()};
  const WebServer web(options);
  // The first line is read by the launcher.
  std::cout << "listening on " << web.Root() << '\n'
            << "rooms on " << options.rooms->ip << ':' << room_server.Port() << std::endl;
  int received = 0;
  // A stop signal that came during the start has stayed pending and is taken here at once.
  // Returning then destroys `web` before `room_server`, the reverse of their construction.
  sigwait(&stop_signals, &received);
  return EXIT_SUCCESS;
}

int Main(int argc, char** argv) {
  WebOptions options{.data_dir = DefaultDataFolder("quorvel-server")};
  RoomOptions rooms;
  double longest_wait = rooms.limits.logins_of_name.longest;
  CLI::App command("Quorvel's server: news, the player's guide and downloadable stories", "quorvel-server");
  command.option_defaults()->always_capture_default();
  // Every option names the kind of value that it takes.
  const auto option = [&command](const char* name, auto& value, const char* help, const char* kind) {
    // CLI11 writes through the reference while parsing, so each variable passed here has to live
    // until `parse` is done. The returned option lets a check be chained on.
    return command.add_option(name, value, help)->type_name(kind);
  };
  option("--data-dir", options.data_dir, "Where stories, counts and feedback are kept", "DIR");
  option("--listen", options.address, "The address to listen on", "ADDRESS");
  option("--web-port", options.port, "The web service's port; 0 takes any free one", "N")
      ->check(CLI::Range(0, kHighestPort));
  option("--room-port", rooms.port, "The room server's port, for networked battles; 0 takes any free one", "N")
      ->check(CLI::Range(0, kHighestPort));
  // Limits against strangers; docs/server.md explains each.
  option("--connections", rooms.connections, "Room server: connections at most", "N");
  option("--connections-per-address", rooms.connections_of_address, "Room server: connections from one address at most",
         "N");
  option("--unauthenticated", rooms.unauthenticated, "Room server: connections on which nobody has logged in, at most",
         "N");
  option("--login-seconds", rooms.login_seconds, "Room server: seconds for a new connection to log in", "S")
      ->check(CLI::PositiveNumber);
  option("--message-seconds", rooms.message_seconds, "Room server: seconds for a message to be whole, before a login",
         "S")
      ->check(CLI::PositiveNumber);
  option("--messages-per-second", rooms.messages_per_second,
         "Room server: messages a second of one connection, five seconds' worth at once", "N")
      ->check(CLI::PositiveNumber);
  option("--address-messages-per-second", rooms.address_messages_per_second,
         "Room server: messages a second of all connections from one address, five seconds' worth at once", "N")
      ->check(CLI::PositiveNumber);
  option("--login-threads", rooms.login_threads, "Room server: threads that check passwords", "N")
      ->check(CLI::Range(1, 256));
  option("--login-queue", rooms.login_queue,
         "Room server: password checks that may wait; more are refused at once (0: twelve a thread)", "N");
  option("--failed-logins-per-name", rooms.limits.logins_of_name.free,
         "Room server: password logins of one name before each must wait", "N")
      ->check(CLI::NonNegativeNumber);
  option("--failed-logins-per-address", rooms.limits.logins_of_address.free,
         "Room server: password logins from one address before each must wait", "N")
      ->check(CLI::NonNegativeNumber);
  option("--writes-per-address", options.limits.writes.free,
         "Web service: likes, feedback and comments from one address before each must wait", "N")
      ->check(CLI::NonNegativeNumber);
  // The options count in MiB, the limits in bytes: 67108864 bytes become 64 here and are shifted
  // back after the parse. That happens even when the option is not given, so a default has to be a
  // whole number of MiB to survive unchanged.
  std::int64_t feedback_of_address = options.limits.feedback.of_address >> 20;
  std::int64_t feedback_in_all = options.limits.feedback.in_all >> 20;
  option("--feedback-per-address", feedback_of_address,
         "Web service: MiB of feedback that one address may store in a day", "MIB")
      ->check(CLI::NonNegativeNumber);
  option("--feedback-in-all", feedback_in_all, "Web service: MiB that all stored feedback may hold", "MIB")
      ->check(CLI::NonNegativeNumber);
  option("--request-seconds", options.request_seconds,
         "Web service: seconds for a request to be whole, headers and body, or a reply to be taken", "S")
      ->check(CLI::PositiveNumber);
  option("--web-connections", options.connections, "Web service: connections at most", "N")->check(CLI::PositiveNumber);
  option("--web-connections-per-address", options.connections_of_address,
         "Web service: connections from one address at most", "N")
      ->check(CLI::PositiveNumber);
  option("--longest-wait", longest_wait, "Seconds that a held-back login or write waits at most", "S")
      ->check(CLI::PositiveNumber);
  try {
    // A request for help arrives as an exception too. `CLI::Success` derives from
    // `CLI::ParseError`, so it is caught first; otherwise help would end as a usage error.
    command.parse(argc, argv);
  } catch (const CLI::Success& answered) {
    return command.exit(answered);
  } catch (const CLI::ParseError& error) {
    return Fail(error.what(), kUsageError);
  }
  options.limits.feedback = {.of_address = feedback_of_address << 20, .in_all = feedback_in_all << 20};
  // One value caps all three waits. Without the option it is the default for logins of a name,
  // which then replaces the other two defaults.
  rooms.limits.logins_of_name.longest = rooms.limits.logins_of_address.longest = options.limits.writes.longest =
      longest_wait;
  return Serve(std::move(options), std::move(rooms));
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
