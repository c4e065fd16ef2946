#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "server/rooms/newcomers.h"
#include "server/rooms_fixture.h"

namespace quorvel {
namespace {

using Rooms = RoomsTest;
using server::Newcomers;

// Strangers who connect and never log in, or never finish a message, hold their places only for a while and only up to
// their address's share, while players from elsewhere come in as usual.
TEST_F(Rooms, IdleAndUnfinishedConnectionsFromOneAddressLeaveRoomForOthers) {
  server::RoomOptions options;
  options.connections_of_address = 6;
  options.unauthenticated = 8;
  options.login_seconds = 3;
  options.message_seconds = 1;
  Start(options);
  std::vector<std::unique_ptr<RoomClient>> idle, unfinished;
  for (int i = 0; i < 3; ++i) idle.push_back(std::make_unique<RoomClient>(rooms->Port(), "127.0.0.2"));
  for (int i = 0; i < 3; ++i) unfinished.push_back(std::make_unique<RoomClient>(rooms->Port(), "127.0.0.2"));
  RoomClient over(rooms->Port(), "127.0.0.2");
  EXPECT_TRUE(over.ClosedByServer(1));
  auto player = Connect();
  ASSERT_EQ(Rc(player->Login("zhao", "pw")), 0);

  // A message begun and fed a byte at a time is not finished in time.
  for (auto& client : unfinished) client->SendBytes(R"({"seq":2,"cmd":1,"username":")");
  for (int step = 0; step < 3; ++step) {
    for (auto& client : unfinished) client->SendBytes("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  for (auto& client : unfinished) EXPECT_TRUE(client->ClosedByServer(1));
  EXPECT_FALSE(idle.front()->ClosedByServer(0.2));
  for (auto& client : idle) EXPECT_TRUE(client->ClosedByServer(3));
  // The logged-in player has been idle as long, and stays.
  EXPECT_EQ(Rc(player->Request(CMD::GETROOMS, Json::object())), 0);

  EXPECT_TRUE(log.Contains("no room for more connections from 127.0.0.2"));
}

// Strangers from many addresses that fill the pool of connections not logged in keep nobody out: a newcomer takes the
// place of the oldest from the address, in the network, that holds the most. Those who have logged in keep theirs.
TEST_F(Rooms, NewcomersTakeThePlaceOfStrangersFromWhereMostCome) {
  server::RoomOptions options;
  options.unauthenticated = 8;
  options.connections = 12;
  options.login_seconds = 30;
  Start(options);
  // Each says a word, so that the server has taken it in, in order, and gives it the whole time to log in.
  const auto open = [this](std::vector<std::unique_ptr<RoomClient>>& into, const std::string& from, int count) {
    for (int i = 0; i < count; ++i) {
      into.push_back(std::make_unique<RoomClient>(rooms->Port(), from));
      EXPECT_EQ(Rc(into.back()->Request(CMD::GETROOMS, Json::object())), static_cast<int>(WireError::NOT_LOGGED_IN));
    }
  };
  std::vector<std::unique_ptr<RoomClient>> crowd, few, spread;
  open(crowd, "127.0.1.1", 5);
  open(few, "127.0.2.1", 3);
  RoomClient player(rooms->Port(), "127.0.3.1");
  EXPECT_EQ(Rc(player.Login("zhao", "pw")), 0);
  EXPECT_TRUE(crowd.front()->ClosedByServer(1));
  for (std::size_t i = 1; i < crowd.size(); ++i) EXPECT_FALSE(crowd[i]->ClosedByServer(0.1));
  for (auto& client : few) EXPECT_FALSE(client->ClosedByServer(0.1));

  // Four addresses of one network now hold more than any address alone.
  crowd.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 1; i <= 5; ++i) open(spread, "127.0.4." + std::to_string(i), 1);
  RoomClient second(rooms->Port(), "127.0.3.2");
  EXPECT_EQ(Rc(second.Login("qian", "pw")), 0);
  int gone = 0;
  for (auto& client : spread) gone += client->ClosedByServer(0.3) ? 1 : 0;
  EXPECT_EQ(gone, 1);
  for (auto& client : few) EXPECT_FALSE(client->ClosedByServer(0.1));

  // The connections' own cap is met the same way, until all are logged in.
  std::vector<std::unique_ptr<RoomClient>> players;
  for (int i = 0; i < 10; ++i) {
    players.push_back(std::make_unique<RoomClient>(rooms->Port(), "127.0.5." + std::to_string(i + 1)));
    ASSERT_EQ(Rc(players.back()->Login("player" + std::to_string(i), "pw")), 0);
  }
  RoomClient last(rooms->Port(), "127.0.6.1");
  EXPECT_TRUE(last.ClosedByServer(1));
  EXPECT_EQ(Rc(player.Request(CMD::GETROOMS, Json::object())), 0);
  EXPECT_TRUE(log.Contains("127.0.1.1 that had not logged in gave way"));
}

// While the pool is full, a connection that has said nothing has three seconds to log in, not ten.
TEST_F(Rooms, AFullPoolShortensTheLoginOfTheSilent) {
  server::RoomOptions options;
  options.unauthenticated = 4;
  Start(options);
  RoomClient silent(rooms->Port(), "127.0.1.1");
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<RoomClient>> speaking;
  for (int i = 1; i <= 3; ++i) {
    speaking.push_back(std::make_unique<RoomClient>(rooms->Port(), "127.0.2." + std::to_string(i)));
    EXPECT_EQ(Rc(speaking.back()->Request(CMD::GETROOMS, Json::object())), static_cast<int>(WireError::NOT_LOGGED_IN));
  }
  EXPECT_TRUE(silent.ClosedByServer(6));
  EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  for (auto& client : speaking) EXPECT_FALSE(client->ClosedByServer(0.2));
}

struct Answered {
  int ok = 0, busy = 0;
  bool closed = false;
};

void SendRoomLists(RoomClient& client, int count) {
  std::string requests;
  for (int seq = 1000; seq < 1000 + count; ++seq)
    requests += WriteJson(MakeRequest(Json::object(), seq, CMD::GETROOMS));
  client.SendBytes(requests);
}

Answered Answers(RoomClient& client, int count) {
  Answered answered;
  while (answered.ok + answered.busy < count) {
    const std::optional<Json> reply = client.NextPush(2);
    if (!reply) break;
    if (WireInt(*reply, "seq") == 0) continue;
    if (WireInt(*reply, "rc", -1) == 0) {
      ++answered.ok;
    } else if (WireText(*reply, "err") == kTooManyMessages && WireInt((*reply)["payload"], kRetryAfter) == 1) {
      ++answered.busy;
    }
  }
  return answered;
}

// Sends `count` room-list requests at once and reads what comes back.
Answered Flood(RoomClient& client, int count) {
  SendRoomLists(client, count);
  Answered answered = Answers(client, count);
  answered.closed = client.ClosedByServer(0.5);
  return answered;
}

// Each connection, and all of an address together, may send so many messages a second, and five seconds' worth at
// once; beyond that they are answered "busy". A connection that keeps on is closed, and its address connects again once
// it is back within its budget. Others do not notice.
TEST_F(Rooms, MessagesBeyondTheirBudgetAreAnsweredBusyAndAFloodIsClosed) {
  server::RoomOptions options;
  options.messages_per_second = 10;          // 50 at once
  options.address_messages_per_second = 20;  // 100 at once
  Start(options);
  auto player = LoggedIn("player");
  const auto logged_in = [this](const std::string& from) {
    auto client = std::make_unique<RoomClient>(rooms->Port(), from);
    EXPECT_EQ(Rc(client->Login("flood", "pw")), 0);
    return client;
  };

  // What was sent before the connection is closed is lost with it.
  auto flooder = logged_in("127.0.0.2");
  const Answered first = Flood(*flooder, 60);
  EXPECT_GE(first.ok, 45);
  EXPECT_LE(first.ok, 55);
  EXPECT_EQ(first.ok + first.busy, 60);
  EXPECT_FALSE(first.closed);
  EXPECT_TRUE(Flood(*flooder, 100).closed);

  // Five connections of one address, each within its own budget, pass the address's.
  std::vector<std::unique_ptr<RoomClient>> household;
  for (int i = 0; i < 5; ++i) household.push_back(logged_in("127.0.0.3"));
  for (auto& client : household) SendRoomLists(*client, 30);
  int ok = 0;
  for (auto& client : household) {
    const Answered each = Answers(*client, 30);
    ok += each.ok;
    EXPECT_EQ(each.ok + each.busy, 30);
  }
  EXPECT_LE(ok, 130);
  RoomClient refused(rooms->Port(), "127.0.0.3");
  EXPECT_TRUE(refused.ClosedByServer(0.5));
  for (auto& client : household) EXPECT_FALSE(client->ClosedByServer(0));
  EXPECT_EQ(Rc(player->Request(CMD::GETROOMS, Json::object())), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Rc(logged_in("127.0.0.3")->Request(CMD::GETROOMS, Json::object())), 0);
  for (const std::string address : {"127.0.0.2", "127.0.0.3"}) {
    EXPECT_EQ(std::ranges::count_if(log.warnings,
                                    [&address](const std::string& line) {
                                      return line.find(address + " sends too many messages") != std::string::npos;
                                    }),
              1);
  }
}

TEST(Newcomers, NetworksAreTheSlash24AndTheSlash64) {
  const struct {
    const char* address;
    const char* network;
  } cases[] = {
      {"127.0.3.9", "127.0.3.0/24"}, {"::ffff:10.1.2.3", "10.1.2.0/24"}, {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
      {"::1", "0:0:0:0::/64"},       {"nonsense", "nonsense"},
  };
  for (const auto& [address, network] : cases) EXPECT_EQ(Newcomers::NetworkOf(address), network) << address;
}

// A message that never ends is refused as soon as it passes 64 KiB, before a login and after one, and whatever it
// holds.
TEST_F(Rooms, AnEndlessMessageClosesItsConnectionAtOnce) {
  for (const std::string name : {"", "endless"}) {
    auto client = name.empty() ? Connect() : LoggedIn(name);
    for (const std::string start : {R"({"seq":2,"cmd":5,"x":")", R"({"seq":2,"cmd":5,"x":[)"}) {
      auto endless = name.empty() ? Connect() : LoggedIn(name);
      endless->SendBytes(start);
      const std::size_t sent =
          endless->SendUntilClosed(std::string(16 << 10, start.back() == '[' ? '[' : 'x'), std::size_t{256} << 20, 20);
      // What the kernel's buffers hold besides the 64 KiB.
      EXPECT_LT(sent, std::size_t{32} << 20) << start;
      EXPECT_TRUE(endless->ClosedByServer(1)) << start;
    }
    EXPECT_EQ(Rc(client->Request(CMD::GETROOMS, Json::object())),
              name.empty() ? static_cast<int>(WireError::NOT_LOGGED_IN) : 0);
  }
}

}  // namespace
}  // namespace quorvel
