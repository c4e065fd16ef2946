// Many battles at once on one room server over loopback: each pair of clients logs in, meets in a room and plays,
// every player moving or attacking with each army and ending his turn. Prints how long the battle replies took,
// logins and rooms apart, and the memory of the whole process.
//
//   [QUORVEL_ROOM_PORT=N] room_benchmark [BATTLES [SECONDS [ARMIES [PAUSE]]]]
//
// Defaults: 500 battles, 60 seconds, 5 armies a side, and no PAUSE (in milliseconds) between a reply or a turn and the
// next request, so that every player asks as fast as the server answers. The game's client waits at least a second
// for each action it plays back.

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "engine/base/engine_log.h"
#include "engine/base/files.h"
#include "multiplayer/wire/envelope.h"
#include "server/rooms/room_server.h"
#include "server/support/army_mirror.h"

namespace quorvel {
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Tally {
  std::map<int, int> rooms;  // of the hosts, for their partners to join
  std::map<int, std::shared_ptr<class Player>> waiting;
  std::vector<double> battle_ms;
  std::vector<double> other_ms;
  int battles_started = 0;
  int battles_over = 0;
  int refused = 0;
  int turns = 0;
  Clock::time_point last_over{};  // of the battles' game over pushes
};

// One client: logs in, meets its partner, plays.
class Player : public std::enable_shared_from_this<Player> {
 public:
  Player(asio::io_context& io, int index, Tally& tally, int armies, int pause_ms)
      : socket_(io), pause_(io), pause_ms_(pause_ms), index_(index), tally_(tally), armies_(armies), random_(index) {}

  void Start(const tcp::endpoint& server) {
    socket_.async_connect(server, [self = shared_from_this()](const asio::error_code& error) {
      if (error) return self->Fail("connect");
      self->socket_.set_option(tcp::no_delay(true));
      self->Read();
      self->Send(CMD::AUTH,
                 Json{{"username", "player" + std::to_string(self->index_)}, {"password", "pw"}, {"authcode", ""}});
    });
  }

  bool Host() const { return index_ % 2 == 0; }

  // Once every battle has begun.
  void Begin() {
    if (in_battle_) Battle(BATTLE_CMD::REQROOMINFO);
  }
  static inline std::atomic<int> started{0};
  static inline std::atomic<bool> stopping{false};

 private:
  void Fail(const char* what) {
    if (!failed_) std::cerr << "player " << index_ << ": " << what << '\n';
    failed_ = true;
  }

  void Send(CMD cmd, Json entries, bool battle = false) {
    if (pending_) return Fail("two requests at once");
    pending_ = true;
    const int seq = ++seq_;
    sent_at_ = Clock::now();
    battle_request_ = battle;
    auto text = std::make_shared<std::string>(WriteJson(MakeRequest(std::move(entries), seq, cmd)));
    asio::async_write(socket_, asio::buffer(*text),
                      [self = shared_from_this(), text](const asio::error_code& e, std::size_t) {
                        if (e) self->Fail("write");
                      });
  }
  void Battle(BATTLE_CMD cmd, Json entries = Json::object()) {
    entries["cmd"] = static_cast<int>(cmd);
    entries["rid"] = rid_;
    Send(CMD::BATTLEMSG, Json{{"payload", std::move(entries)}}, true);
  }

  void Read() {
    socket_.async_read_some(asio::buffer(buffer_),
                            [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
                              if (error) return self->done_ ? void() : self->Fail("read");
                              for (const std::string& text : self->splitter_.Feed({self->buffer_.data(), bytes})) {
                                self->OnMessage(ParseJson(text));
                              }
                              self->Read();
                            });
  }

  void OnMessage(const Json& message) {
    const int seq = WireInt(message, "seq");
    const CMD cmd = static_cast<CMD>(WireInt(message, "cmd"));
    if (seq == 0) return cmd == CMD::BATTLEMSG ? OnPush(message["payload"]) : OnRoomChange(message["payload"]);
    if (seq != seq_) return Fail("a reply out of order");
    pending_ = false;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent_at_).count();
    if (!stopping) (battle_request_ ? tally_.battle_ms : tally_.other_ms).push_back(ms);
    if (WireInt(message, "rc", -1) != 0) {
      if (done_) return;  // a request that crossed the end of the battle
      return Fail(("refused " + std::to_string(static_cast<int>(cmd)) + " " + message.dump()).c_str());
    }
    OnReply(cmd, message["payload"]);
  }

  void OnRoomChange(const Json& payload) {
    if (rid_ == 0 || in_battle_ || WireInt(payload, "rid") != rid_) return;
    if (ParseRoomMeta(payload["room"]).state != static_cast<int>(ROOMSTATE::BATTLE)) return;
    in_battle_ = true;
    if (Host()) {
      ++tally_.battles_started;
      ++started;
    }
  }

  void OnReply(CMD cmd, const Json& payload) {
    if (cmd == CMD::AUTH) {
      uid_ = WireInt(payload, "uid");
      if (Host()) {
        return Send(CMD::CREATEGAME, Json{{"password", ""},
                                          {"armynum", armies_},
                                          {"turntime", 5},
                                          {"observer", false},
                                          {"userids", {uid_, 0, -1, -1}}});
      }
      const auto room = tally_.rooms.find(index_ - 1);
      if (room == tally_.rooms.end()) return void(tally_.waiting[index_ - 1] = shared_from_this());
      rid_ = room->second;
      return Join();
    }
    if (cmd == CMD::CREATEGAME) {
      rid_ = WireInt(payload, "roomid");
      tally_.rooms[index_] = rid_;
      const auto partner = tally_.waiting.find(index_);
      if (partner != tally_.waiting.end()) {
        partner->second->rid_ = rid_;
        partner->second->Join();
        tally_.waiting.erase(partner);
      }
      return;
    }
    if (cmd == CMD::JOINGAME) return;
    const int bc = WireInt(payload, "cmd");
    if (bc == static_cast<int>(BATTLE_CMD::REQROOMINFO)) {
      mirror_.Take(payload);
      return Act();
    }
    if (bc == static_cast<int>(BATTLE_CMD::REQARMYMENU)) {
      menu_ = payload;
      return Later(&Player::Choose);
    }
    if (bc == static_cast<int>(BATTLE_CMD::REQARMYCMD)) {
      if (WireInt(payload, "err") != 0) ++tally_.refused;
      mirror_.armies[acting_].acted = true;
      return Later(&Player::Act);
    }
    if (bc == static_cast<int>(BATTLE_CMD::REQPLAYERTURNEND)) ++tally_.turns;
  }

  void OnPush(const Json& payload) {
    const int bc = WireInt(payload, "cmd");
    if (bc == static_cast<int>(BATTLE_CMD::NOTIFYGAMEOVER)) {
      done_ = true;
      if (Host()) ++tally_.battles_over;
      tally_.last_over = std::max(tally_.last_over, Clock::now());
      return;
    }
    const bool turned =
        bc == static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE) || bc == static_cast<int>(BATTLE_CMD::NOTIFYNEWDAY);
    mirror_.Apply(payload);
    if (turned && mirror_.current == uid_) Later(&Player::Act);
  }

  // As a player takes time to watch and choose.
  void Later(void (Player::*step)()) {
    if (pause_ms_ == 0) return (this->*step)();
    pause_.expires_after(std::chrono::milliseconds(pause_ms_));
    pause_.async_wait([self = shared_from_this(), step](const asio::error_code& error) {
      if (!error) ((*self).*step)();
    });
  }

  // The next army's menu, or the end of the turn.
  void Act() {
    if (done_ || mirror_.current != uid_ || stopping || pending_ || !in_battle_ || mirror_.armies.empty()) return;
    for (auto& [id, army] : mirror_.armies) {
      if (army.uid != uid_ || army.dead || army.acted) continue;
      acting_ = id;
      return Battle(BATTLE_CMD::REQARMYMENU, Json{{"id", id}, {"xy", army.xy}});
    }
    Battle(BATTLE_CMD::REQPLAYERTURNEND);
  }

  void Choose() {
    const Json menu = std::move(menu_);
    WireArmy& army = mirror_.armies[acting_];
    if (WireInt(menu, "err") != 0 || !menu.contains("l2ma")) {
      army.acted = true;
      return Act();
    }
    Json order{{"id", acting_}, {"xy", army.xy}, {"dir", random_() % 4}, {"zx", 0}};
    if (menu.contains("atk") && !menu["atk"].empty()) {
      order["l2c"] = 3;
      order["dxy"] = mirror_.armies[menu["atk"][0].get<int>()].xy;
    } else if (menu.contains("mrg") && !menu["mrg"].empty()) {
      const Json& cells = menu["mrg"];
      order["l2c"] = 0;
      order["dxy"] = cells[random_() % cells.size()];
      order["ac"] = true;
    } else {
      order["l2c"] = 2;
      order["dxy"] = army.xy;
    }
    Battle(BATTLE_CMD::REQARMYCMD, std::move(order));
  }

  void Join() { Send(CMD::JOINGAME, Json{{"roomid", rid_}, {"pos", 1}}); }

 private:
  tcp::socket socket_;
  asio::steady_timer pause_;
  int pause_ms_;
  Json menu_;
  int index_;
  Tally& tally_;
  int armies_;
  std::minstd_rand random_;
  MessageSplitter splitter_{std::size_t{64} << 20};
  std::array<char, 65536> buffer_{};
  int seq_ = 1;
  Clock::time_point sent_at_;
  bool battle_request_ = false;
  bool pending_ = false;
  bool failed_ = false;
  bool done_ = false;
  bool in_battle_ = false;
  int uid_ = 0;
  int rid_ = 0;
  int acting_ = 0;
  Mirror mirror_;  // the armies as the pushes leave them
};

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

std::string Memory(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return line.substr(line.find_first_not_of(" \t", std::strlen(field)));
  }
  return "?";
}

int Run(int battles, int seconds, int armies, int pause_ms) {
  SetLogLevel(LogLevel::Error);
  const TemporaryFolder folder;
  server::RoomOptions options;
  options.port = 0;
  options.accounts = folder.path() / "accounts.db";
  options.password_cost = server::PasswordCost::Least();
  options.limits.rooms = static_cast<std::size_t>(battles) + 10;
  // All its players come from this one address, at once.
  options.connections_of_address = options.unauthenticated = options.connections;
  options.login_queue = options.login_queue_of_address = options.connections;
  options.limits.logins_of_address.free = 1e9;
  // And they ask again as soon as they are answered.
  options.messages_per_second = options.address_messages_per_second = 1e9;
  // QUORVEL_ROOM_PORT names a room server of its own process, whose memory is then apart.
  const char* external = std::getenv("QUORVEL_ROOM_PORT");
  std::optional<server::RoomServer> in_process;
  if (!external) in_process.emplace(server::World::Load(), options);
  const int port = external ? std::atoi(external) : in_process->Port();
  std::cout << (external ? "a room server at port " + std::to_string(port)
                         : std::string("a room server in this process"))
            << "; before the clients: " << Memory("VmRSS:") << '\n';

  constexpr int kClientThreads = 3;
  std::vector<std::unique_ptr<asio::io_context>> loops;
  loops.reserve(kClientThreads);
  std::vector<Tally> tallies(kClientThreads);
  std::vector<std::vector<std::shared_ptr<Player>>> players(kClientThreads);
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<asio::ip::port_type>(port));
  for (int t = 0; t < kClientThreads; ++t) loops.push_back(std::make_unique<asio::io_context>());
  for (int i = 0; i < 2 * battles; ++i) {
    const int t = (i / 2) % kClientThreads;  // partners share a thread
    players[t].push_back(std::make_shared<Player>(*loops[t], i, tallies[t], armies, pause_ms));
    players[t].back()->Start(endpoint);
  }
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep;
  keep.reserve(loops.size());
  for (auto& loop : loops) keep.push_back(asio::make_work_guard(*loop));
  std::vector<std::thread> threads;
  threads.reserve(loops.size());
  for (auto& loop : loops) threads.emplace_back([&loop] { loop->run(); });

  // First all log in and meet; only then the battles are played, and timed.
  const auto met = Clock::now();
  while (Player::started < battles && Clock::now() - met < std::chrono::seconds(120)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::cout << "logged in and met in " << std::chrono::duration<double>(Clock::now() - met).count() << " s\n";
  std::cout << "with every battle begun: " << Memory("VmRSS:") << '\n';
  const auto started = Clock::now();
  for (int t = 0; t < kClientThreads; ++t) {
    asio::post(*loops[t], [&players, t] {
      for (auto& player : players[t]) player->Begin();
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  Player::stopping = true;
  for (auto& loop : loops) loop->stop();
  for (std::thread& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  Tally tally;
  for (const Tally& each : tallies) {
    tally.battle_ms.insert(tally.battle_ms.end(), each.battle_ms.begin(), each.battle_ms.end());
    tally.other_ms.insert(tally.other_ms.end(), each.other_ms.begin(), each.other_ms.end());
    tally.battles_started += each.battles_started;
    tally.battles_over += each.battles_over;
    tally.refused += each.refused;
    tally.turns += each.turns;
    tally.last_over = std::max(tally.last_over, each.last_over);
  }

  std::cout << "battles started " << tally.battles_started << " of " << battles << ", over " << tally.battles_over
            << ", turns ended by request " << tally.turns << ", refused commands " << tally.refused << " in " << elapsed
            << " s\n";
  if (tally.battles_over == battles) {
    const double over = std::chrono::duration<double>(tally.last_over - started).count();
    std::cout << "the last battle was over after " << over
              << " s: " << static_cast<double>(tally.battle_ms.size()) / over << " battle replies a second\n";
  }
  std::cout << "battle replies " << tally.battle_ms.size() << ": median " << Percentile(tally.battle_ms, 0.5)
            << " ms, 99 % within " << Percentile(tally.battle_ms, 0.99) << " ms, slowest "
            << Percentile(tally.battle_ms, 1.0) << " ms\n";
  std::cout << "login and room replies " << tally.other_ms.size() << ": 99 % within "
            << Percentile(tally.other_ms, 0.99) << " ms\n";
  std::cout << "memory of the process (server and clients): now " << Memory("VmRSS:") << ", at most "
            << Memory("VmHWM:") << '\n';
  return 0;
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  const int battles = argc > 1 ? std::atoi(argv[1]) : 500;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  const int armies = argc > 3 ? std::atoi(argv[3]) : 5;
  const int pause_ms = argc > 4 ? std::atoi(argv[4]) : 0;
  try {
    return quorvel::Run(battles, seconds, armies, pause_ms);
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
}
