#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "drivers/netbattle/net_player.h"
#include "server/rooms/room_server.h"

extern char** environ;

// Networked battles of the real game against the real room server. A second player is a second process: this
// program again, running only `RealRoomPeer`.
namespace quorvel {
namespace {

constexpr const char* kPeerName = "zhangliao";

std::string Summary(const NetPlayer& player) {
  return Format("{0} turns, {1} moves, {2} attacks, {3} stratagems, {4} comparisons, {5}", player.turns, player.moves,
                player.attacks, player.stratagems, player.comparisons, player.won ? "won" : "lost");
}

// What a peer was told, through its environment.
const char* PeerSetting(const char* name) { return std::getenv(name); }

// The peer: joins (or, coming back, only logs in again), fights to the end and writes what it saw.
TEST(RealRoomPeer, Plays) {
  if (!PeerSetting("QUORVEL_PEER_PORT")) GTEST_SKIP() << "run by RealRoom";
  GameDriver game;
  NetPlayer player(game, std::atoi(PeerSetting("QUORVEL_PEER_PORT")));
  const int room = std::atoi(PeerSetting("QUORVEL_PEER_ROOM"));
  player.LogIn(kPeerName, "peer-password");
  if (!PeerSetting("QUORVEL_PEER_RESUME")) player.Join(room, std::atoi(PeerSetting("QUORVEL_PEER_SEAT")));
  player.Enter(room);
  player.Play();
  std::ofstream(PeerSetting("QUORVEL_PEER_REPORT")) << WriteJson({{"comparisons", player.comparisons},
                                                                  {"mismatches", player.mismatches},
                                                                  {"won", player.won},
                                                                  {"turns", player.turns},
                                                                  {"attacks", player.attacks},
                                                                  {"stratagems", player.stratagems},
                                                                  {"offered", player.stratagems_offered},
                                                                  {"attacks_offered", player.attacks_offered}});
  EXPECT_EQ(player.mismatches, std::vector<std::string>{});
}

class RealRoom : public testing::Test {
 protected:
  void TearDown() override {
    if (peer_ > 0) kill(peer_, SIGKILL), waitpid(peer_, nullptr, 0);
  }

  void StartPeer(int room, int seat, bool resume) {
    std::vector<std::string> settings{Format("QUORVEL_PEER_PORT={0}", server.Port()),
                                      Format("QUORVEL_PEER_ROOM={0}", room), Format("QUORVEL_PEER_SEAT={0}", seat),
                                      "QUORVEL_PEER_REPORT=" + Report().string()};
    if (resume) settings.push_back("QUORVEL_PEER_RESUME=1");
    std::vector<char*> env;
    for (char** entry = environ; *entry; ++entry) env.push_back(*entry);
    for (std::string& setting : settings) env.push_back(setting.data());
    env.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string(),
                filter = "--gtest_filter=RealRoomPeer.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    ASSERT_EQ(posix_spawn(&peer_, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
  }
  void KillPeer() {
    kill(peer_, SIGKILL);
    waitpid(peer_, nullptr, 0);
    peer_ = 0;
  }
  // The peer's report, once it has ended by itself.
  Json AwaitPeer() {
    int status = 0;
    waitpid(peer_, &status, 0);
    peer_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream file(Report());
    std::stringstream text;
    text << file.rdbuf();
    return text.str().empty() ? Json::object() : ParseJson(text.str());
  }
  Path Report() const { return folder.path() / "peer.json"; }
  // Waits until the room's battle has begun.
  void AwaitBattle(int room) {
    game.Until(
        [&] {
          Task<std::vector<RoomMeta>> rooms = player.client().reqGetRooms();
          game.Until([&] { return rooms.Done(); }, NetPlayer::kPatience);
          for (const RoomMeta& meta : rooms.Result()) {
            if (meta.roomid == room && meta.state == static_cast<int>(ROOMSTATE::BATTLE)) return true;
          }
          return false;
        },
        NetPlayer::kPatience);
  }

  TemporaryFolder folder;
  server::RoomServer server{server::World::Load(),
                            {.port = 0,
                             .accounts = folder.path() / "accounts.db",
                             .password_cost = server::PasswordCost::Least(),
                             .login_threads = 1,
                             // Its games run faster than time, and it asks for the room list without a pause.
                             .messages_per_second = 1e6,
                             .address_messages_per_second = 1e6}};
  GameDriver game;
  NetPlayer player{game, server.Port()};
  pid_t peer_ = 0;
};

// The create dialog gives the first defender's seat to the computer, so the friend takes the second.
TEST_F(RealRoom, TwoPlayersFightToTheEndAndOneDropsOutAndComesBack) {
  player.LogIn("guanyu", "my-password");
  const int room = player.CreateRoom({player.uid(), kSeatComputer, kSeatClosed, kSeatFree}, 3);
  StartPeer(room, kSecondDefender, false);
  AwaitBattle(room);
  MultiplayerL2& battle = player.Enter(room);
  EXPECT_EQ(battle.Players().size(), 3u);

  player.Play([&] { return player.turns == 2; });
  ASSERT_FALSE(player.over) << "the battle ended before anyone dropped out";
  KillPeer();
  game.Until([&] { return game.Says(std::string(kPeerName) + " has gone offline!"); }, NetPlayer::kPatience);
  StartPeer(room, kSecondDefender, true);
  game.Until([&] { return game.Says(std::string(kPeerName) + " is back online!"); }, NetPlayer::kPatience);
  player.Play();

  const Json peer = AwaitPeer();
  std::cout << Summary(player) << "; the peer: " << WriteJson(peer) << '\n';
  EXPECT_TRUE(player.over);
  EXPECT_EQ(player.mismatches, std::vector<std::string>{});
  EXPECT_GT(player.comparisons, 5);
  EXPECT_GT(WireInt(peer, "comparisons"), 5);
  EXPECT_EQ(peer.value("mismatches", Json::array()), Json::array());
  EXPECT_NE(player.won, WireBool(peer, "won")) << "one side wins";
  // Where the armies never came within reach, as when the defenders keep to their castle, no attack was offered.
  if (player.attacks_offered + WireInt(peer, "attacks_offered") > 0) {
    EXPECT_GT(player.attacks + WireInt(peer, "attacks"), 0);
  }
  // The officers are drafted by the server; those without a stratagem are offered none.
  if (player.stratagems_offered + WireInt(peer, "offered") > 0) {
    EXPECT_GT(player.stratagems + WireInt(peer, "stratagems"), 0);
  }
  EXPECT_GT(player.moves, 0);
}

TEST_F(RealRoom, ALonePlayerFightsAComputerSeat) {
  player.LogIn("caocao", "my-password");
  const int room = player.CreateRoom({player.uid(), kSeatComputer, kSeatClosed, kSeatClosed}, 2);
  player.Enter(room);
  player.Play();
  std::cout << Summary(player) << '\n';
  EXPECT_TRUE(player.over);
  EXPECT_GT(player.moves + player.attacks, 0);
  EXPECT_GT(player.comparisons, 3);
  EXPECT_EQ(player.mismatches, std::vector<std::string>{});
}

}  // namespace
}  // namespace quorvel
