/*
 * Turns the text messages of game clients into replies, pushes and changes to rooms. A message
 * goes from OnText through Handle to Dispatch, which picks the handler by command and lets only a
 * login through before the client has a user. Slow work leaves the loop in two places: Login gives
 * a job to the login desk and gets the result back in LoggedIn, and OnBattle gives one to the
 * battle desk and gets it back in Finish. Both ends meet in `clients_` and `rooms_`, which are
 * looked up again after the wait because entries may have gone meanwhile. A room waits from
 * CreateRoom until no seat is free, plays from StartBattle on, and ends in RemoveRoom.
 */
#include "server/rooms/room_service.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/base/engine_log.h"
#include "multiplayer/wire/envelope.h"

namespace quorvel::server {
namespace {

constexpr int kLeastArmies = 1;
constexpr int kMostArmies = 10;
constexpr int kShortestTurn = 5;  // minutes
constexpr int kLongestTurn = 60;
constexpr const char* kComputerName = "AI";
// Not an address, so that the busy desk's line is logged once a minute too.
constexpr const char* kBusyKey = "(busy)";

int Code(WireError error) { return static_cast<int>(error); }

// The only user a creator may seat is himself, so nobody is put into a room by somebody else's
// request.
bool IsSeatValue(int value, int uid) {
  return value == kSeatClosed || value == kSeatFree || value == kSeatComputer || value == uid;
}

// Without threads of its own: every job and what follows it at once.
class InlineBattles final : public BattleDesk {
 public:
  // The first call does the work, the second runs what it returned. With this desk a battle
  // request is therefore finished, and its room perhaps removed, before Submit returns.
  void Submit(int /*room*/, Job job) override { job()(); }
};

std::string ReplyText(CMD cmd, int seq, WireError error, Json payload) {
  return WriteJson(MakeReply(cmd, seq, Code(error), error == WireError::NONE ? "" : "refused", std::move(payload)));
}

}  // namespace

// The result is raw bytes, not text, and can be compared only with hashes made in the same
// process. The key is drawn once, on the first call, which has to come after `sodium_init`.
std::string HashRoomPassword(std::string_view password) {
  // A key of this run's own, so that equal passwords of two runs do not look alike.
  static const std::array<unsigned char, crypto_generichash_KEYBYTES> key = [] {
    std::array<unsigned char, crypto_generichash_KEYBYTES> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
  }();
  std::array<unsigned char, crypto_generichash_BYTES> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                     key.data(), key.size());
  // The length is given because the hash may contain zero bytes, at which a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(hash.data()), hash.size());
}

// `own_battles_` must be declared before `battles_` in the class, since members are set up in that
// order and the reference may point into it. It stays null when the caller brings a desk, which
// must then outlive the service.
RoomService::RoomService(std::shared_ptr<const World> world, Transport& transport, LoginDesk& desk, Clock clock,
                         RoomLimits limits, BattleDesk* battles)
    : world_(std::move(world)),
      transport_(transport),
      desk_(desk),
      own_battles_(battles ? nullptr : std::make_unique<InlineBattles>()),
      battles_(battles ? *battles : *own_battles_),
      clock_(std::move(clock)),
      limits_(limits),
      names_(limits.logins_of_name),
      addresses_(limits.logins_of_address),
      failed_({.free = 1e18, .leak = limits.logins_of_address.leak}),
      succeeded_({.free = 1e18, .leak = limits.logins_of_address.leak}) {
  // The call returns 1 when the library was already started, so only a negative value is a
  // failure.
  if (sodium_init() < 0) throw std::runtime_error("the password library cannot start");
}

RoomService::~RoomService() { *alive_ = false; }

std::size_t RoomService::BattleCount() const {
  return std::ranges::count_if(rooms_, [](const auto& entry) { return entry.second.match != nullptr; });
}

void RoomService::OnOpen(ClientId client, std::string address) {
  clients_.try_emplace(client).first->second.address = std::move(address);
}

bool RoomService::IsLoggedIn(ClientId client) const {
  const auto found = clients_.find(client);
  return found != clients_.end() && found->second.uid != 0;
}

// A user may have several connections: with two open, closing one leaves a count of 1 and he stays
// online; closing the other tells his battles that he is gone. His seats are kept either way.
void RoomService::OnClose(ClientId client) {
  const auto found = clients_.find(client);
  if (found == clients_.end()) return;
  const int uid = found->second.uid;
  // Must come before the erase: Deliver looks up each watcher with `at`, which would throw for a
  // client that is gone.
  Watch(client, found->second, 0);
  clients_.erase(found);
  if (uid != 0) --logged_in_;
  if (uid != 0 && --connections_of_user_[uid] == 0) {
    connections_of_user_.erase(uid);
    SetOnline(uid, false);
  }
}

bool RoomService::Holding(ClientId client) const {
  const auto found = clients_.find(client);
  return found != clients_.end() && !found->second.held.empty();
}

void RoomService::OnText(ClientId client, std::string_view text) {
  const auto found = clients_.find(client);
  if (found == clients_.end()) return;
  // Held texts are not even parsed yet, so a later message cannot be answered ahead of the battle
  // request before it. A login under way does not set `busy` and holds nothing back.
  if (found->second.busy) return void(found->second.held.emplace_back(text));
  Handle(client, text);
}

// Takes up the held messages in order until one of them sends off another battle request, whose
// own Finish then calls this again. Reading resumes only when nothing is left to hold.
void RoomService::Release(ClientId id) {
  auto found = clients_.find(id);
  if (found == clients_.end()) return;
  found->second.busy = false;
  while (!found->second.busy && !found->second.held.empty()) {
    // Moved out first, because Handle may clear the queue or lose the client while the text is
    // still being read.
    const std::string text = std::move(found->second.held.front());
    found->second.held.pop_front();
    Handle(id, text);
    // Handling a message can close the connection and erase the client, so the old iterator is not
    // used again.
    found = clients_.find(id);
    if (found == clients_.end()) return;
  }
  if (!found->second.busy) transport_.Resume(id);
}

// Text that does not parse becomes a null value and so takes the same way out as an object without
// "seq", to which no reply could be matched.
void RoomService::Handle(ClientId client, std::string_view text) {
  Json message;
  try {
    message = ParseJson(text);
  } catch (const JsonError&) {
    message = Json();
  }
  if (!message.is_object() || !message.contains("seq")) {
    // Never logged: it may hold a password.
    LogWarning("room server: a connection sent garbage and is closed");
    // Without this, Release would go on handling what the client sent after the garbage.
    clients_.at(client).held.clear();
    return transport_.Close(client);
  }
  // The request only refers to `message`, which dies when this method returns. Jobs that run later
  // must copy what they need from it.
  const Request request{client, WireInt(message, "seq"), static_cast<CMD>(WireInt(message, "cmd")), message};
  Dispatch(request);
}

void RoomService::Dispatch(const Request& request) {
  Client& client = clients_.at(request.client);
  // Comes before the check for a user, and also lets a connection that has one log in again, as
  // the same user or another.
  if (request.cmd == CMD::AUTH) return Login(request);
  if (client.uid == 0) return Reply(request, WireError::NOT_LOGGED_IN);
  switch (request.cmd) {
    case CMD::GETROOMS:
      return ListRooms(request);
    case CMD::CREATEGAME:
      return CreateRoom(request, client);
    case CMD::JOINGAME:
      return JoinRoom(request, client);
    case CMD::QUITGAME:
      return QuitRoom(request, client);
    case CMD::BATTLEMSG:
      return Battle(request, client);
    default:
      return Reply(request, WireError::BAD_REQUEST);
  }
}

void RoomService::Reply(const Request& request, WireError error, Json payload) {
  transport_.Send(request.client, ReplyText(request.cmd, request.seq, error, std::move(payload)));
}

// A password takes precedence when a code is sent too, and only password logins are counted and
// throttled. The count is made before the job is given away and is settled in `done`, or at the
// end of this method if the desk takes no job.
void RoomService::Login(const Request& request) {
  Client& client = clients_.at(request.client);
  // Every busy answer says when to come back, so that the game may try again by itself.
  if (client.logging_in) return RefuseLogin(request, kLoginBusy, 1);
  const std::string name = WireText(request.message, "username");
  const std::string password = WireText(request.message, "password");
  const std::string code = WireText(request.message, "authcode");
  // A text that can name nobody is refused before it is counted or kept anywhere.
  if (!IsUserName(name) || (password.empty() && code.empty()) || password.size() > Accounts::kLongestPassword) {
    return Reply(request, WireError::WRONG_LOGIN);
  }
  const bool by_password = !password.empty();
  const std::string address = client.address;
  // Names that are one user's are counted as one.
  const std::string counted = LoginKey(name);
  if (by_password) {
    // Counted before the check, so that guesses sent side by side are counted as well; a login that works takes its
    // count back.
    const double now = clock_();
    // Both limits must allow the try, so the longer wait counts: 4 seconds for the name and 9 for
    // the address make 9. A try that is held back is not counted itself.
    const double wait = std::max(names_.Wait(counted, now), addresses_.Wait(address, now));
    if (wait > 0) {
      if (addresses_.ShouldLog(address, now)) {
        LogWarning("room server: password logins from " + address + " are held back for failing too often");
      }
      return RefuseLogin(request, kLoginThrottled, wait);
    }
    names_.Count(counted, now);
    addresses_.Count(address, now);
  }
  // Set before the job is handed over, because LoggedIn clears it and the desk decides when that
  // runs. Until then a second login on this connection is answered as busy.
  client.logging_in = true;
  LoginDesk::Job job = [name, password, code](Accounts& accounts) {
    return password.empty() ? accounts.LoginWithCode(name, code) : accounts.LoginWithPassword(name, password);
  };
  const ClientId id = request.client;
  const int seq = request.seq;
  // The desk may still hold the callback when the service is destroyed. The service owns the one
  // shared pointer, so the lock then fails and `this` is not touched.
  std::weak_ptr<bool> alive = alive_;
  // Settles the counts by outcome, even if the connection has closed meanwhile. A right password
  // clears the name and gives the address its one count back; a failing store gives both back and
  // counts as neither success nor failure; a wrong password leaves both counts standing and adds
  // to `failed_`.
  const auto done = [this, alive, id, seq, counted, address, by_password](std::optional<quorvel::server::LoggedIn> user,
                                                                          bool failed) {
    if (!alive.lock()) return;
    if (by_password) {
      const double now = clock_();
      if (user) names_.Clear(counted);
      if (failed) names_.Refund(counted, now);
      if (user || failed) addresses_.Refund(address, now);
      if (!failed) (user ? succeeded_ : failed_).Count(address, now);
    }
    LoggedIn(id, seq, user, failed);
  };
  // May be negative: 2 failures against 5 successes give -3. Both counters leak at the same rate,
  // so neither side of the difference fades faster by its rule.
  const double failures = failed_.Attempts(address, clock_()) - succeeded_.Attempts(address, clock_());
  if (desk_.Submit(std::move(job), done, by_password ? LoginDesk::Cost::kPassword : LoginDesk::Cost::kCode, address,
                   failures)) {
    return;
  }
  // The desk refused, so `done` will not run, and what it would have undone is undone here.
  // Otherwise the connection could not log in again.
  client.logging_in = false;
  if (by_password) {
    const double now = clock_();
    names_.Refund(counted, now);
    addresses_.Refund(address, now);
  }
  if (addresses_.ShouldLog(kBusyKey, clock_())) LogWarning("room server: too many logins wait; some are turned away");
  RefuseLogin(request, kLoginBusy, 1);
}

void RoomService::RefuseLogin(const Request& request, std::string_view why, double wait) {
  Json payload = Json::object();
  // Rounded up, so that a client coming back after the time given is not early: 0.2 becomes 1 and
  // 2.3 becomes 3.
  payload[kRetryAfter] = static_cast<int>(std::ceil(wait));
  transport_.Send(request.client,
                  WriteJson(MakeReply(CMD::AUTH, request.seq, Code(WireError::SERVER_BUSY), why, std::move(payload))));
}

// Runs on the loop when the desk is done, and rebuilds a request from the id and number, as the
// original is long gone. A failing store is answered as busy with a second's wait, so that it is
// not mistaken for a wrong password.
void RoomService::LoggedIn(ClientId id, int seq, const std::optional<quorvel::server::LoggedIn>& user, bool failed) {
  const auto found = clients_.find(id);
  if (found == clients_.end()) return;
  Client& client = found->second;
  client.logging_in = false;
  const Json none = Json::object();
  const Request request{id, seq, CMD::AUTH, none};
  if (!user && failed) return RefuseLogin(request, kLoginBusy, 1);
  if (!user) return Reply(request, WireError::WRONG_LOGIN);
  // Skipped when the same user logs in again: the connection is already counted for him, and
  // counting it twice would keep him online after it closed.
  if (client.uid != user->uid) {
    // Whoever logged in on this connection before is gone from it.
    if (client.uid != 0 && --connections_of_user_[client.uid] == 0) {
      connections_of_user_.erase(client.uid);
      SetOnline(client.uid, false);
    }
    if (client.uid == 0) {
      ++logged_in_;
      transport_.LoggedIn(id);
    }
    client.uid = user->uid;
    // The room watched so far was opened by the former user, so its pushes must not reach the new
    // one.
    Watch(id, client, 0);
    // The old value is tested: 0 means that this is the user's first connection, and his battles
    // hear of it; a second one changes nothing for them.
    if (connections_of_user_[user->uid]++ == 0) SetOnline(user->uid, true);
  }
  client.nickname = user->nickname;
  const UserMeta meta{
      .uid = user->uid, .nickname = user->nickname, .roomids = RoomsOf(user->uid), .authcode = user->code};
  Reply(request, WireError::NONE, ToWire(meta));
}

// Tells each running battle in which the user has a seat, and through the returned payload those
// who watch it.
void RoomService::SetOnline(int uid, bool online) {
  std::vector<int> seated;
  for (const auto& [id, room] : rooms_) {
    if (room.match && room.match->SeatOf(uid)) seated.push_back(id);
  }
  // The ids are gathered first because OnBattle may end a battle and erase its room before it
  // returns, which would break a loop over `rooms_` itself. For the same reason each room is
  // looked up anew.
  for (const int id : seated) {
    const auto room = rooms_.find(id);
    if (room == rooms_.end()) continue;
    OnBattle(room->second, std::nullopt, [uid, online](Match& match) {
      match.SetOnline(uid, online);
      Json payload{{"cmd", static_cast<int>(BATTLE_CMD::NOTIFYUSERSTATE)}};
      payload[CMDPARAM_KEY::USERID] = uid;
      payload[CMDPARAM_KEY::ONLINE] = online;
      return payload;
    });
  }
}

std::vector<int> RoomService::RoomsOf(int uid) const {
  std::vector<int> ids;
  for (const auto& [id, room] : rooms_) {
    if (std::ranges::count(room.seats, uid) > 0) ids.push_back(id);
  }
  return ids;
}

// Reads the turn from the status copy and not from the battle, which a job may be changing at this
// moment. The time left is worked out from the clock at each call.
RoomMeta RoomService::Describe(const Room& room) const {
  RoomMeta meta;
  meta.roomid = room.id;
  meta.pub = room.password_hash.empty();
  meta.armynum = room.armynum;
  meta.turntime = room.turntime;
  meta.hostname = room.host;
  meta.state = static_cast<int>(room.match ? ROOMSTATE::BATTLE : ROOMSTATE::WAITING);
  meta.userids.assign(room.seats.begin(), room.seats.end());
  meta.displaynames.assign(room.names.begin(), room.names.end());
  meta.observer = room.observer;
  if (room.match) {
    // Days gone start the count at zero, so with 0 gone the room shows turn 1.
    meta.curturn = room.status.days_gone + 1;
    meta.curturntimeremain = room.status.SecondsLeft(clock_());
    meta.curplayername = room.status.name_in_turn;
  }
  return meta;
}

void RoomService::ListRooms(const Request& request) {
  Json rooms = Json::array();
  for (const auto& [id, room] : rooms_) rooms.push_back(ToWire(Describe(room)));
  Reply(request, WireError::NONE, Json{{"rooms", std::move(rooms)}});
}

// Goes to every logged-in connection, seated in the room or not. A deletion carries the id alone;
// other changes carry the whole room as it is now, so the change must be made before the call.
void RoomService::Announce(ROOMSTATE_CHANGE change, const Room& room) {
  Json payload{{"change", static_cast<int>(change)}};
  payload[CMDPARAM_KEY::CURROOMID] = room.id;
  if (change != ROOMSTATE_CHANGE::DELETE) payload["room"] = ToWire(Describe(room));
  SendToLoggedIn(MakePush(CMD::NOTIFYROONSTATECHANGE, std::move(payload)));
}

void RoomService::SendToLoggedIn(const Json& message) {
  // Written once and sent to all, rather than once for each client.
  const std::string text = WriteJson(message);
  for (const auto& [id, client] : clients_) {
    if (client.uid != 0) transport_.Send(id, text);
  }
}

// Keeps `watching` and the room's `watchers` in step; change neither without the other. Room ids
// start at 1, so 0 finds no room and simply ends the watching.
void RoomService::Watch(ClientId id, Client& client, int room) {
  if (client.watching == room) return;
  if (const auto old = rooms_.find(client.watching); old != rooms_.end()) old->second.watchers.erase(id);
  client.watching = room;
  if (const auto watched = rooms_.find(room); watched != rooms_.end()) watched->second.watchers.insert(id);
}

// Everything is checked before an id is taken or a room stored, so a refused request leaves no
// trace.
void RoomService::CreateRoom(const Request& request, Client& client) {
  const Json& message = request.message;
  const auto seats = message.find("userids");
  if (seats == message.end() || !seats->is_array() || seats->size() != kSeats) {
    return Reply(request, WireError::BAD_REQUEST);
  }
  Room room;
  for (int seat = 0; seat < kSeats; ++seat) {
    const Json& value = (*seats)[seat];
    if (!value.is_number_integer()) return Reply(request, WireError::BAD_REQUEST);
    room.seats[seat] = value.get<int>();
    if (!IsSeatValue(room.seats[seat], client.uid)) return Reply(request, WireError::SEAT_NOT_FREE);
  }
  // The creator sits in exactly one seat, and the first two are not closed.
  if (std::ranges::count(room.seats, client.uid) != 1 || room.seats[kFirstAttacker] == kSeatClosed ||
      room.seats[kFirstDefender] == kSeatClosed) {
    return Reply(request, WireError::SEAT_NOT_FREE);
  }
  const std::string password = WireText(message, "password");
  if (password.size() > limits_.room_password) return Reply(request, WireError::BAD_REQUEST);
  // The limit for a user counts the rooms in which he sits, whether he made them or joined them,
  // waiting or in battle.
  if (rooms_.size() >= limits_.rooms || static_cast<int>(RoomsOf(client.uid).size()) >= limits_.rooms_of_user) {
    return Reply(request, WireError::SERVER_BUSY);
  }
  room.id = next_room_++;
  room.password_hash = password.empty() ? std::string() : HashRoomPassword(password);
  // Values out of range are pulled to the nearest limit and not refused: 25 armies become 10, and
  // a turn of 2 minutes becomes 5. A missing value gets the upper limit.
  room.armynum = std::clamp(WireInt(message, "armynum", kMostArmies), kLeastArmies, kMostArmies);
  room.turntime = std::clamp(WireInt(message, "turntime", kLongestTurn), kShortestTurn, kLongestTurn);
  room.observer = WireBool(message, "observer");
  room.host = client.nickname;
  for (int seat = 0; seat < kSeats; ++seat) {
    if (room.seats[seat] == kSeatComputer) room.names[seat] = kComputerName;
    if (room.seats[seat] == client.uid) room.names[seat] = client.nickname;
  }
  const int id = room.id;
  Room& made = rooms_.emplace(id, std::move(room)).first->second;
  // The reply goes out before the announcement, so the creator knows the new id when the push
  // about it arrives.
  Reply(request, WireError::NONE, Json{{"roomid", id}});
  Announce(ROOMSTATE_CHANGE::ADD, made);
  // When the other seats are closed or the computer's, nobody needs to join and the battle starts
  // at once. StartBattle may remove the room, so `made` must not be used after it.
  if (std::ranges::count(made.seats, kSeatFree) == 0) StartBattle(made);
}

void RoomService::JoinRoom(const Request& request, Client& client) {
  const auto found = rooms_.find(WireInt(request.message, "roomid"));
  if (found == rooms_.end()) return Reply(request, WireError::NO_SUCH_ROOM);
  Room& room = found->second;
  // A missing position becomes -1 and is caught by the range check below, before it can index the
  // seats.
  const int seat = WireInt(request.message, "pos", -1);
  if (room.match) return Reply(request, WireError::ROOM_NOT_WAITING);
  if (seat < 0 || seat >= kSeats) return Reply(request, WireError::BAD_REQUEST);
  // The second test keeps a user to one seat in a room, which SeatOf and QuitRoom need to find his
  // seat by his id.
  if (room.seats[seat] != kSeatFree || std::ranges::count(room.seats, client.uid) > 0) {
    return Reply(request, WireError::SEAT_NOT_FREE);
  }
  if (!room.password_hash.empty()) {
    const std::string given = HashRoomPassword(WireText(request.message, "password"));
    // Both hashes have the same fixed length, so one size serves for both. The comparison takes
    // the same time wherever they differ.
    if (sodium_memcmp(given.data(), room.password_hash.data(), given.size()) != 0) {
      return Reply(request, WireError::WRONG_PASSWORD);
    }
  }
  if (static_cast<int>(RoomsOf(client.uid).size()) >= limits_.rooms_of_user) {
    return Reply(request, WireError::SERVER_BUSY);
  }
  room.seats[seat] = client.uid;
  room.names[seat] = client.nickname;
  Reply(request, WireError::NONE, Json{{"roomid", room.id}});
  Announce(ROOMSTATE_CHANGE::UPDATE, room);
  if (std::ranges::count(room.seats, kSeatFree) == 0) StartBattle(room);
}

// Seats can be left only while the room waits; once it is in battle the request is refused and the
// seat remains the user's.
void RoomService::QuitRoom(const Request& request, Client& client) {
  const auto found = rooms_.find(WireInt(request.message, "roomid"));
  if (found == rooms_.end()) return Reply(request, WireError::NO_SUCH_ROOM);
  Room& room = found->second;
  const auto seat = std::ranges::find(room.seats, client.uid);
  if (seat == room.seats.end()) return Reply(request, WireError::NOT_IN_ROOM);
  if (room.match) return Reply(request, WireError::ROOM_NOT_WAITING);
  *seat = kSeatFree;
  room.names[seat - room.seats.begin()].clear();
  Reply(request, WireError::NONE, Json{{"roomid", room.id}});
  // Users' ids lie above `kSeatComputer` and the marks for closed and free seats must not, or this
  // count goes wrong. A room left with computers and empty seats alone is removed.
  const bool empty = std::ranges::none_of(room.seats, [](int value) { return value > kSeatComputer; });
  if (empty) return RemoveRoom(room.id);
  Announce(ROOMSTATE_CHANGE::UPDATE, room);
}

// Expects that no seat is free. The room may be gone on return, either because the battle could
// not be made or because it was over at once.
void RoomService::StartBattle(Room& room) {
  MatchSetup setup{
      .seats = room.seats, .names = room.names, .armynum = room.armynum, .turn_seconds = room.turntime * 60};
  // A fixed seed makes battles repeatable yet different from each other: with 100, room 3 draws
  // from 103.
  setup.seed = limits_.seed != 0 ? limits_.seed + static_cast<std::uint64_t>(room.id) : std::random_device()();
  try {
    room.match = std::make_shared<Match>(world_, setup, clock_());
  } catch (const std::exception& error) {
    LogError(std::string("room server: a battle cannot start: ") + error.what());
    return RemoveRoom(room.id);
  }
  // SetOnline speaks only to battles that already run, so users who were connected before the
  // start are marked here.
  for (const int uid : room.seats) {
    if (connections_of_user_.contains(uid)) room.match->SetOnline(uid, true);
  }
  // No job has been given for the room yet, so the battle may be read here once more.
  room.status = room.match->GetStatus();
  Announce(ROOMSTATE_CHANGE::UPDATE, room);
  if (room.status.over) RemoveRoom(room.id);
}

// Finds the room and turns the command into work for its battle. Refusals repeat the battle
// command in `nothing`, so that the client can tell which request failed.
void RoomService::Battle(const Request& request, Client& client) {
  const auto payload = request.message.find("payload");
  if (payload == request.message.end() || !payload->is_object()) return Reply(request, WireError::BAD_REQUEST);
  const int bc = WireInt(*payload, "cmd");
  const Json nothing{{"cmd", bc}};
  const auto found = rooms_.find(WireInt(*payload, CMDPARAM_KEY::CURROOMID));
  if (found == rooms_.end()) return Reply(request, WireError::NO_SUCH_ROOM, nothing);
  Room& room = found->second;
  if (!room.match) return Reply(request, WireError::ROOM_NOT_WAITING, nothing);
  const Asker asker{request.client, request.seq, bc};
  // The work may run after `client` and `request` are gone, so it captures copies. The time is
  // also taken here: a request is judged by when it was handled, not by how long it waited at the
  // desk.
  const int uid = client.uid;
  const double now = clock_();
  switch (static_cast<BATTLE_CMD>(bc)) {
    case BATTLE_CMD::REQROOMINFO:
      // Seats are fixed once the battle runs, so they may be read here while a job plays. Whoever
      // has no seat gets in only if the room admits observers.
      if (!room.match->SeatOf(uid) && !room.observer) return Reply(request, WireError::NOT_IN_ROOM, nothing);
      return OnBattle(
          room, asker, [now](Match& match) { return match.RoomInfo(now); }, After::kWatch);
    case BATTLE_CMD::REQARMYMENU:
      return OnBattle(room, asker, [uid, asked = *payload, now](Match& match) { return match.Menu(uid, asked, now); });
    case BATTLE_CMD::REQARMYCMD:
      return OnBattle(room, asker,
                      [uid, asked = *payload, now](Match& match) { return match.Command(uid, asked, now); });
    case BATTLE_CMD::REQPLAYERTURNEND:
      return OnBattle(room, asker, [uid, now](Match& match) { return match.EndTurn(uid, now); });
    default:
      return Reply(request, WireError::BAD_REQUEST, nothing);
  }
}

// With an inline desk everything down to Finish happens inside this call, so callers must not
// touch `room` afterwards.
void RoomService::OnBattle(Room& room, std::optional<Asker> asker, std::function<Json(Match&)> work, After after) {
  // Set before the job is submitted, since Finish clears it through Release and may run during the
  // submission.
  if (asker) clients_.at(asker->client).busy = true;
  // Runs elsewhere: it touches the battle and nothing of the service.
  BattleDesk::Job job = [this, id = room.id, match = room.match, asker, work = std::move(work), after] {
    Outcome outcome;
    try {
      Json value = work(*match);
      // The value of the work goes either to the asker or, if nobody asks, in front of the
      // battle's own pushes. A null value, as from an expired turn, sends nothing by itself.
      if (asker) {
        outcome.reply = ReplyText(CMD::BATTLEMSG, asker->seq, WireError::NONE, std::move(value));
      } else if (!value.is_null()) {
        outcome.pushes.push_back({WriteJson(MakePush(CMD::BATTLEMSG, std::move(value)))});
      }
      for (BattlePush& push : match->TakePushes()) {
        Rendered& rendered = outcome.pushes.emplace_back();
        rendered.game_over = push.game_over;
        rendered.attacker_won = push.attacker_won;
        if (push.game_over) {
          // The copy is taken before the payload is moved away below. The two texts differ only in
          // the result flag, false here and true for the winners.
          Json lost = push.payload;
          lost[CMDPARAM_KEY::GAMEWINRS] = false;
          push.payload[CMDPARAM_KEY::GAMEWINRS] = true;
          rendered.to_losers = WriteJson(MakePush(CMD::BATTLEMSG, std::move(lost)));
        }
        rendered.text = WriteJson(MakePush(CMD::BATTLEMSG, std::move(push.payload)));
      }
    } catch (const std::exception& error) {
      LogError(std::string("room server: a battle request failed: ") + error.what());
      outcome.failed = true;
      if (asker)
        outcome.reply = ReplyText(CMD::BATTLEMSG, asker->seq, WireError::SERVER_BUSY, Json{{"cmd", asker->bc}});
    }
    // Read within the job, as a later job may already be changing the battle when Finish runs. It
    // is also read after a failure, so the loop's copy stays current.
    outcome.status = match->GetStatus();
    return std::function<void()>([this, id, asker, after, outcome = std::move(outcome)]() mutable {
      Finish(id, asker, after, std::move(outcome));
    });
  };
  battles_.Submit(room.id, std::move(job));
}

// Brings a job's outcome back to the loop. The asker gets his reply first, then the watchers their
// pushes, and a finished battle's room is removed after its last pushes are out.
void RoomService::Finish(int id, const std::optional<Asker>& asker, After after, Outcome outcome) {
  const auto found = rooms_.find(id);
  if (found == rooms_.end()) {
    // The battle ended while this request waited for it, so it is answered as it would be after the end.
    if (asker) {
      const Json none = Json::object();
      Reply({asker->client, asker->seq, CMD::BATTLEMSG, none}, WireError::NO_SUCH_ROOM, Json{{"cmd", asker->bc}});
    }
  } else {
    Room& room = found->second;
    room.status = std::move(outcome.status);
    // Cleared only now that the status holds the new deadline; otherwise Tick could expire the
    // same turn twice.
    if (after == After::kExpired) room.expiring = false;
    if (asker) {
      const auto client = clients_.find(asker->client);
      // Joins the watchers before Deliver, so nothing that follows the state in the reply is
      // missed. The client may have closed while the job was away.
      if (client != clients_.end() && after == After::kWatch && !outcome.failed)
        Watch(asker->client, client->second, id);
      transport_.Send(asker->client, outcome.reply);
    }
    Deliver(room, outcome.pushes);
    if (room.status.over) RemoveRoom(id);
  }
  // Comes last, so that held messages meet the room as this job left it, and a request for a
  // removed room is told so.
  if (asker) Release(asker->client);
}

void RoomService::Deliver(Room& room, const std::vector<Rendered>& pushes) {
  for (const Rendered& push : pushes) {
    if (!push.game_over) {
      for (const ClientId id : room.watchers) transport_.Send(id, push.text);
      continue;
    }
    for (const ClientId id : room.watchers) {
      const auto seat = room.match->SeatOf(clients_.at(id).uid);
      // Someone wins if being an attacker equals the attackers having won: a defender with
      // `attacker_won` false compares false with false and wins. An observer has no seat and gets
      // the text for the others.
      const bool won = seat && (*seat == kFirstAttacker || *seat == kSecondAttacker) == push.attacker_won;
      transport_.Send(id, won ? push.text : push.to_losers);
    }
  }
}

// Takes the id by value because callers pass it out of the room that is erased here. An unknown id
// is ignored.
void RoomService::RemoveRoom(int id) {
  const auto found = rooms_.find(id);
  if (found == rooms_.end()) return;
  Announce(ROOMSTATE_CHANGE::DELETE, found->second);
  // Otherwise these clients would go on pointing at a room that no longer exists.
  for (const ClientId watcher : found->second.watchers) clients_.at(watcher).watching = 0;
  // A battle is let go where it is played, so that the loop does not spend its time on freeing it.
  if (found->second.match) {
    // Jobs of a room run in order, so those given earlier are done with the battle before this one
    // drops its share. `Forget` comes after it, once the last job is in.
    battles_.Submit(id, [match = std::move(found->second.match)]() mutable {
      match.reset();
      return std::function<void()>([] {});
    });
  }
  rooms_.erase(found);
  battles_.Forget(id);
}

void RoomService::Tick() {
  const double now = clock_();
  std::vector<int> due;
  for (auto& [id, room] : rooms_) {
    // `expiring` keeps a turn from being ended again by the next ticks while its job is still
    // away; Finish lifts it.
    if (room.match && !room.expiring && room.status.deadline <= now) due.push_back(id);
  }
  // Works from ids, as SetOnline does, because a turn that ends may end the battle and erase its
  // room within the loop.
  for (const int id : due) {
    const auto room = rooms_.find(id);
    if (room == rooms_.end()) continue;
    room->second.expiring = true;
    OnBattle(
        room->second, std::nullopt,
        [now](Match& match) {
          match.Expire(now);
          return Json();
        },
        After::kExpired);
  }
}

}  // namespace quorvel::server
