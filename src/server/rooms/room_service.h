#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "multiplayer/wire/records.h"
#include "server/accounts/accounts.h"
#include "server/rooms/match.h"
#include "server/web/throttle.h"

namespace quorvel::server {

using ClientId = std::uint64_t;

// What the service needs of the connections: each message is sent whole, in order.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual void Send(ClientId client, const std::string& text) = 0;
  // The connection ends; `RoomService::OnClose` follows.
  virtual void Close(ClientId client) = 0;
  // The service holds none of the client's messages any more, so reading may go on (see `RoomService::Holding`).
  virtual void Resume(ClientId /*client*/) {}
  // A user has logged in on the connection, for the first time on it.
  virtual void LoggedIn(ClientId /*client*/) {}
};

// Runs the battles' work away from the event loop. The jobs of one room run one after another in the order given,
// and what each returns then runs on the loop, in that same order.
class BattleDesk {
 public:
  using Job = std::function<std::function<void()>()>;
  virtual ~BattleDesk() = default;
  virtual void Submit(int room, Job job) = 0;
  // The room is gone; the jobs given for it still run.
  virtual void Forget(int /*room*/) {}
};

// Runs logins away from the event loop and hands each result back on it.
class LoginDesk {
 public:
  using Job = std::function<std::optional<LoggedIn>(Accounts&)>;
  // `failed` when the store itself failed, not the login.
  using Done = std::function<void(std::optional<LoggedIn> user, bool failed)>;
  // A password is slow to check; a login code is not, and need not wait behind passwords.
  enum class Cost { kPassword, kCode };
  virtual ~LoginDesk() = default;
  // False, and `done` never called, when the desk has no room for the job now. `from` is where the login comes from
  // and `failures` how many more password logins from there have failed than succeeded lately, so that a desk may
  // take those who fail less first and take turns between addresses.
  virtual bool Submit(Job job, Done done, Cost cost, const std::string& from, double failures) = 0;
};

struct RoomLimits {
  std::size_t rooms = 1000;  // a battle takes about 0.6 MB
  int rooms_of_user = 8;
  std::size_t room_password = 64;  // bytes
  std::uint64_t seed = 0;          // of the battles' draws, with the room's id; 0 for a random one
  // Password logins, counted by the name and by the address they come from; one that succeeds is not counted.
  ThrottleRule logins_of_name = {.free = 5, .delay = 1, .longest = 300, .leak = 60};
  ThrottleRule logins_of_address = {.free = 20, .delay = 1, .longest = 300, .leak = 10};
};

// The room server apart from its sockets: users, rooms and their battles, one message at a time, all on one thread
// but for the battles' own work, which goes to the `BattleDesk` (without one, it is done at once). A client's messages
// are handled one after another: while its battle request is away, what it sends next is held. It trusts nothing that
// it is sent.
class RoomService {
 public:
  using Clock = std::function<double()>;  // seconds

  RoomService(std::shared_ptr<const World> world, Transport& transport, LoginDesk& desk, Clock clock,
              RoomLimits limits = {}, BattleDesk* battles = nullptr);
  ~RoomService();

  // `address` is where the connection comes from, for counting logins.
  void OnOpen(ClientId client, std::string address = {});
  // One whole message. Text that is no JSON object ends the connection.
  void OnText(ClientId client, std::string_view text);
  void OnClose(ClientId client);
  // Messages of the client wait for its battle request; its connection had better not be read until `Resume`.
  bool Holding(ClientId client) const;
  // Ends the turns whose time is up; call it a few times a second.
  void Tick();

  std::size_t RoomCount() const { return rooms_.size(); }
  bool IsLoggedIn(ClientId client) const;
  // Connections on which a user is logged in.
  std::size_t LoggedInConnections() const { return logged_in_; }
  std::size_t BattleCount() const;

 private:
  struct Client {
    int uid = 0;
    std::string nickname;
    std::string address;
    bool logging_in = false;
    int watching = 0;   // the room named by the last accepted room-information request
    bool busy = false;  // a battle request of it is away
    std::deque<std::string> held;
  };
  struct Room {
    int id = 0;
    std::string password_hash;  // empty for a public room
    int armynum = 10;
    int turntime = 10;  // minutes
    bool observer = false;
    std::string host;
    std::array<int, kSeats> seats{};
    std::array<std::string, kSeats> names;
    // Once the battle runs, only the room's battle jobs touch it, but for its seats.
    std::shared_ptr<Match> match;
    Match::Status status;  // as the last job left it
    bool expiring = false;
    std::set<ClientId> watchers;  // the clients whose `watching` is this room
  };
  struct Request {
    ClientId client;
    int seq;
    CMD cmd;
    const Json& message;
  };
  // Who waits for a battle job's reply.
  struct Asker {
    ClientId client;
    int seq;
    int bc;  // the battle command
  };
  // A battle push as text. A game over has one text for the winners and one for the others.
  struct Rendered {
    std::string text;
    std::string to_losers;
    bool game_over = false;
    bool attacker_won = false;
  };
  // What a battle job leaves for the loop.
  struct Outcome {
    std::string reply;
    std::vector<Rendered> pushes;
    Match::Status status;
    bool failed = false;
  };
  enum class After { kNothing, kWatch, kExpired };

  void Handle(ClientId client, std::string_view text);
  void Release(ClientId client);
  void Dispatch(const Request& request);
  void Reply(const Request& request, WireError error, Json payload = Json::object());
  void Login(const Request& request);
  void LoggedIn(ClientId client, int seq, const std::optional<quorvel::server::LoggedIn>& user, bool failed);
  // Answers a login at once that may not be tried now, saying in how many seconds it may.
  void RefuseLogin(const Request& request, std::string_view why, double wait);
  void SetOnline(int uid, bool online);
  void ListRooms(const Request& request);
  void CreateRoom(const Request& request, Client& client);
  void JoinRoom(const Request& request, Client& client);
  void QuitRoom(const Request& request, Client& client);
  void Battle(const Request& request, Client& client);
  void StartBattle(Room& room);
  // Runs `work` on the room's battle, away from the loop. Its value is the reply to `asker`; without one asking, a
  // value that is not null is pushed to the watchers. The battle's pushes follow, on the loop.
  void OnBattle(Room& room, std::optional<Asker> asker, std::function<Json(Match&)> work,
                After after = After::kNothing);
  void Finish(int room, const std::optional<Asker>& asker, After after, Outcome outcome);
  void Deliver(Room& room, const std::vector<Rendered>& pushes);
  void RemoveRoom(int id);
  void Watch(ClientId id, Client& client, int room);

  RoomMeta Describe(const Room& room) const;
  void Announce(ROOMSTATE_CHANGE change, const Room& room);
  void SendToLoggedIn(const Json& message);
  std::vector<int> RoomsOf(int uid) const;

  std::shared_ptr<const World> world_;
  Transport& transport_;
  LoginDesk& desk_;
  std::unique_ptr<BattleDesk> own_battles_;
  BattleDesk& battles_;
  Clock clock_;
  RoomLimits limits_;
  std::map<ClientId, Client> clients_;
  std::map<int, int> connections_of_user_;
  std::size_t logged_in_ = 0;
  Throttle names_, addresses_;
  Throttle failed_, succeeded_;  // password logins of each address, lately; only counted
  std::map<int, Room> rooms_;
  int next_room_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// How the room server names and hashes a room's password.
std::string HashRoomPassword(std::string_view password);

}  // namespace quorvel::server
