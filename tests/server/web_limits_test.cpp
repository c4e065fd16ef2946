/*
 * These tests drive the web server's limits on two levels. The feedback tests call the service
 * directly with a clock that they set themselves, so that a day's wait costs no time, and read the
 * database to see what was really kept. The slow client tests open real sockets to a running
 * server and measure against the steady clock, so their time bounds leave some slack. In both, the
 * captured warnings show that repeated refusals are logged once and not each time.
 */
#include <gmock/gmock.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>

#include "core/records/record_json.h"
#include "core/records/server_records.h"
#include "engine/base/engine_log.h"
#include "menus/support/menu_fixtures.h"
#include "server/support/loopback.h"
#include "server/web/database.h"
#include "server/web/web_server.h"
#include "server/web/web_service.h"

namespace quorvel {
namespace {

using testing::HasSubstr;

// Counts lines, not occurrences, so a line that holds the part twice still counts as one.
int Warnings(const LogCapture& log, const std::string& part) {
  return static_cast<int>(std::ranges::count_if(
      log.warnings, [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Feedback whose fields take 11 bytes besides the save.
struct FeedbackBounds : testing::Test {
  // The clock reads `now` through the fixture, so raising `now` moves the time of a service that
  // already runs. A second call opens the same folder again, as a restart would.
  server::WebService Service() {
    return server::WebService(folder.path(), std::nullopt,
                              {.feedback = {.of_address = 1000, .in_all = 3000}, .clock = [this] { return now; }});
  }
  // The address is an argument, so one test can play many clients without a socket. The 11 bytes
  // are 7 of email, 3 of version and 1 of description, hence a save of 589 counts as 600.
  static server::WebReply Send(server::WebService& service, const std::string& address, int save_bytes) {
    return service.Answer({"/quorvel1/client.php",
                           true,
                           {{"cmd", "feedback"},
                            {"email", "a@b.org"},
                            {"appver", "1.0"},
                            {"des", "x"},
                            {"file", std::string(static_cast<std::size_t>(save_bytes), 'A')}},
                           address});
  }
  // An rc of 0 means taken, and any other value means refused.
  static int Rc(const server::WebReply& reply) { return FromJson<KARVResponse>(reply.body).rc; }
  // Opens the database file itself instead of asking the service, so it counts the rows that were
  // written.
  int Stored() {
    return static_cast<int>(server::Database(folder.path() / "server.db").Run("SELECT id FROM feedback").size());
  }

  LogCapture log;
  TemporaryFolder folder;
  double now = 1000;
};

// The bound of an address drains steadily: 600 bytes are held, another 600 would make 1200, and
// the 200 above the bound of 1000 take 200 / 1000 of 86400 seconds, which is 17280.
TEST_F(FeedbackBounds, AnAddressStoresItsDaysWorthAndThenWhatTheDayGivesBack) {
  server::WebService service = Service();
  EXPECT_EQ(Rc(Send(service, "10.0.0.1", 589)), 0);  // 600 of its 1000 bytes
  const server::WebReply held = Send(service, "10.0.0.1", 589);
  EXPECT_NE(Rc(held), 0);
  // 200 bytes too many, forgotten at 1000 a day.
  EXPECT_EQ(held.retry_after, 17280);
  EXPECT_THAT(FromJson<KARVResponse>(held.body).info, HasSubstr("17280 seconds"));
  // Another address has its own allowance, and the refusal just before took nothing from it.
  EXPECT_EQ(Rc(Send(service, "10.0.0.2", 589)), 0);
  EXPECT_NE(Rc(Send(service, "10.0.0.1", 589)), 0);
  EXPECT_EQ(Warnings(log, "feedback from 10.0.0.1"), 1);

  // Exactly the wait that the reply named. 400 bytes are left by then, so 600 more fill the bound
  // to the byte and even an empty save, being 11 bytes, is refused after it.
  now += 17280;
  EXPECT_EQ(Rc(Send(service, "10.0.0.1", 589)), 0);
  EXPECT_NE(Rc(Send(service, "10.0.0.1", 0)), 0);
  // More than a day's worth is never taken.
  EXPECT_NE(Rc(Send(service, "10.0.0.3", 990)), 0);
  // The two saves of the first address and the one of the second. Refused feedback leaves no row.
  EXPECT_EQ(Stored(), 3);
}

// Each address stays below its own 1000 bytes here, so only the bound of 3000 for all can refuse.
TEST_F(FeedbackBounds, AllFeedbackHoldsItsBoundAcrossARestartUntilTheOperatorDeletesSome) {
  {
    server::WebService service = Service();
    for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}) Send(service, address, 689);
    EXPECT_EQ(Stored(), 4);  // 2800 bytes
  }
  // The first service is gone by now, so this one can know the 2800 bytes only from the folder.
  server::WebService service = Service();
  // 300 bytes would make 3100. The wait is 0 because time frees nothing here, only deleting does.
  const server::WebReply refused = Send(service, "10.0.0.5", 289);
  EXPECT_EQ(FromJson<KARVResponse>(refused.body).info, "The server has no room for more feedback.");
  EXPECT_EQ(refused.retry_after, 0);
  // 200 bytes bring the sum to 3000 exactly, which is still allowed.
  EXPECT_EQ(Rc(Send(service, "10.0.0.5", 189)), 0);
  EXPECT_NE(Rc(Send(service, "10.0.0.6", 0)), 0);
  EXPECT_EQ(Warnings(log, "feedback is refused"), 1);

  // Takes away two rows of 700 bytes behind the service's back. It goes by its old sum until a
  // minute has passed.
  server::Database(folder.path() / "server.db").Run("DELETE FROM feedback WHERE id < 3");
  EXPECT_NE(Rc(Send(service, "10.0.0.6", 0)), 0);  // counted again once a minute at most
  now += 60;
  EXPECT_EQ(Rc(Send(service, "10.0.0.6", 0)), 0);
  EXPECT_EQ(Stored(), 4);
}

// The server is started with port 0, which lets the system choose a free one, so the port has to
// be read back from the end of the root address.
int PortOf(const server::WebServer& web) { return std::stoi(web.Root().substr(web.Root().rfind(':') + 1)); }

// The steady clock cannot be set back or forward, so a change of the system's time does not
// disturb the measured spans.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SlowWebClients, AreCappedByAddressAndClosedAtTheRequestsDeadlineWhileOthersAreServed) {
  const LogCapture log;
  const TemporaryFolder folder;
  const server::WebServer web(
      {.data_dir = folder.path(), .port = 0, .request_seconds = 1.5, .connections_of_address = 3});
  const int port = PortOf(web);
  const auto start = std::chrono::steady_clock::now();
  // Three connections fill the cap of this address. Each sends a request line without the headers'
  // end, so the server has to go on waiting for the rest.
  std::vector<int> slow;
  for (int i = 0; i < 3; ++i) {
    slow.push_back(ConnectOnLoopback(port, "127.0.0.2"));
    ASSERT_GE(slow.back(), 0);
    ASSERT_EQ(::write(slow.back(), "GET /quorvel1/cfg.php HTTP/1.1\r\n", 32), 32);
  }
  // A fourth from the same address is closed as it comes, however often it tries.
  for (int i = 0; i < 2; ++i) {
    const int refused = ConnectOnLoopback(port, "127.0.0.2");
    EXPECT_TRUE(ClosedByPeer(refused, 0.5));
    ::close(refused);
  }
  EXPECT_EQ(Warnings(log, "refused connections from 127.0.0.2"), 1);

  // A header a byte at a time does not put the deadline off, and others are answered meanwhile.
  const std::string header = "Host: 127.0.0.1\r\n";
  bool answered = false;
  // The header has 17 bytes at 100 ms each, so the loop stops at 1.2 seconds with the header
  // unfinished, and before the 1.5 second deadline could close the socket under a write.
  for (std::size_t sent = 0; sent < header.size() && SecondsSince(start) < 1.2; ++sent) {
    ASSERT_EQ(::write(slow[0], header.data() + sent, 1), 1);
    if (!answered) {
      const httplib::Result reply = httplib::Client(web.Root()).Get("/quorvel1/client.php?cmd=getpatch");
      answered = reply && FromJson<KARVResponse>(reply->body).rc == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(answered);
  for (const int socket : slow) {
    EXPECT_TRUE(ClosedByPeer(socket, 3)) << socket;
    ::close(socket);
  }
  // The deadline is 1.5 seconds after the start and the rest is slack for a busy machine. A
  // deadline put off by each byte would come later than the last byte by 1.5 seconds.
  EXPECT_LT(SecondsSince(start), 3.5);

  // Their places are free again, as soon as the server has counted them closed.
  const auto served = [port] {
    const int socket = ConnectOnLoopback(port, "127.0.0.2");
    const std::string whole = "GET /quorvel1/client.php?cmd=getpatch HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    // One byte more than is read, and zeroed, so the 15 bytes of the status line end as a string.
    char reply[16] = {};
    const bool ok = ::write(socket, whole.data(), whole.size()) == static_cast<ssize_t>(whole.size()) &&
                    ::read(socket, reply, 15) == 15 && std::string(reply) == "HTTP/1.1 200 OK";
    ::close(socket);
    return ok;
  };
  bool again = served();
  // Tries for about a second, since the client may see the close before the server has given the
  // place back.
  for (int i = 0; i < 20 && !again; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    again = served();
  }
  EXPECT_TRUE(again);
}

TEST(SlowWebClients, BeyondTheCapInAllANewcomerIsClosedAsItComes) {
  const LogCapture log;
  const TemporaryFolder folder;
  const server::WebServer web({.data_dir = folder.path(), .port = 0, .connections = 2});
  // Two different addresses with one connection each, so the cap for all is reached while no
  // address is near a cap of its own.
  std::vector<int> held = {ConnectOnLoopback(PortOf(web), "127.0.0.2"), ConnectOnLoopback(PortOf(web), "127.0.0.3")};
  EXPECT_FALSE(ClosedByPeer(held[0], 0.2));
  const int newcomer = ConnectOnLoopback(PortOf(web), "127.0.0.4");
  EXPECT_TRUE(ClosedByPeer(newcomer, 1));
  EXPECT_EQ(Warnings(log, "refused connections, 2 being open"), 1);
  for (const int socket : {held[0], held[1], newcomer}) ::close(socket);
}

}  // namespace
}  // namespace quorvel
