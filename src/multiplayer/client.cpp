/*
 * Turns requests to the room server into coroutines that finish when a reply, a time-out or a lost
 * connection settles them. A request is entered in `m_reqlist` under its number, then passes
 * through `Send`, which connects and repeats the last login where needed, to `Write`, which posts
 * the bytes to the link's thread. What that thread reports is taken once a frame by `Update`;
 * `Process` matches each message by its "seq" to the waiting record, fills it in and raises
 * `OnData`. Connections are numbered, and reports or waits that belong to an older number are
 * dropped.
 */
#include "multiplayer/client.h"

#include <asio.hpp>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/services/push_notification.h"
#include "core/text/translate.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/scheduler.h"
#include "engine/base/wall_clock.h"
#include "engine/scene/stage.h"
#include "multiplayer/client_link.h"

namespace quorvel {

namespace {

std::string NowText() {
  const std::tm local = ToLocalTime(WallClockNow());
  std::ostringstream text;
  text << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
  return text.str();
}

// The bound handed to `InflatePayload`: 8 * 1,048,576 = 8,388,608.
constexpr std::size_t kLongestInflated = 8 * MultiplayClient::buffer_length;

}  // namespace

// --- ReqInfo and CmdMsg ---

std::string ReqInfo::ToString() const {
  // A login without a reply still prints "null", so the log tells it from one that was answered.
  const std::string reply = cmd == CMD::AUTH ? (rsp.is_null() ? "null" : "(login)") : WriteJson(rsp);
  return Format("cmd={0},seq={1},time={2},rsp={3},rc={4},err={5}", static_cast<int>(cmd), seq, time, reply, rc, err);
}

int ReqInfo::RetryAfter() const {
  // An unanswered request has a null `rsp`, so it gives 0 here like a successful one. A negative
  // wait from the server is also raised to 0.
  if (rc == 0 || !rsp.is_object()) return 0;
  const auto payload = rsp.find("payload");
  return payload != rsp.end() && payload->is_object() ? std::max(WireInt(*payload, kRetryAfter), 0) : 0;
}

std::string FailureWords(const ReqInfo& ri) {
  if (ri.rc == ReqInfo::kRcTimedOut) return LANG::str("NET_NO_REPLY");
  if (ri.rc == static_cast<int>(WireError::SERVER_BUSY) && ri.RetryAfter() > 0) {
    return Format(LANG::str(ri.err == kLoginThrottled ? "NET_LOGIN_THROTTLED" : "NET_LOGIN_BUSY"), ri.RetryAfter());
  }
  return "";
}

CmdMsg::CmdMsg(BATTLE_CMD cmd) : param(Json::object()) { param["cmd"] = static_cast<int>(cmd); }

CmdMsg& CmdMsg::addParam(const std::string& key, Json value) {
  // The constructor has already put in "cmd", so adding that key throws as well.
  if (param.contains(key)) throw std::logic_error("battle message entry added twice: " + key);
  param[key] = std::move(value);
  return *this;
}

Json CmdMsg::PackAsMsg() const {
  Json message = Json::object();
  message["payload"] = param;
  return message;
}

// --- The client ---

MultiplayClient& MultiplayClient::Ensure() {
  if (!Inst) Inst = &Stage::Current().Persistent().Add<MultiplayClient>("client");
  return *Inst.get();
}

MultiplayClient::MultiplayClient() : link_(std::make_unique<detail::ClientLink>()) {
  // The I/O thread adds to these counters through plain pointers. They are set before any work is
  // posted to the link, so no handler meets them null.
  link_->sent_bytes = &m_bytes_send;
  link_->received_bytes = &m_bytes_recv;
}

// The link's destructor joins its thread, so after this no handler can write to the byte counters
// that belong to this object.
MultiplayClient::~MultiplayClient() { link_.reset(); }

void MultiplayClient::Awake() { Inst = this; }

void MultiplayClient::OnDestroy() {
  LogWarning("room server client destroyed");
  Close();
}

bool MultiplayClient::isConnected() const { return state_.connected; }

bool MultiplayClient::AwaitsNetwork() const {
  return state_.connected || !m_reqlist.empty() || !state_.connect_over || state_.writes_waiting > 0;
}

Task<bool> MultiplayClient::Connect(float timeout) {
  LogInfo(Format("connect to {0}:{1}", ip, port));
  asio::error_code error;
  const asio::ip::address_v4 address = asio::ip::make_address_v4(ip, error);
  if (error || port <= 0 || port > 65535) {
    LogWarning("room server: the address is no IPv4 address and port");
    co_return false;
  }
  if (state_.connect_over) {
    // Requests sent on a live connection can get no reply on the next; those still to be sent stay.
    if (state_.connected) {
      Close();
    } else {
      CloseSocket();
    }
    // The new number puts everything older out of date. With connection 3 replaced by 4, an Error
    // event stamped 3 is skipped by `Update`, and the `TimeOut` routine of 3 ends by itself.
    const int connection = ++state_.connection;
    state_.connect_over = state_.connect_ok = false;
    asio::post(link_->io, [link = link_.get(), connection, endpoint = asio::ip::tcp::endpoint(address, port)] {
      link->StartConnect(connection, endpoint);
    });
    // The time-out belongs to the client, so that no caller that goes away leaves the attempt open.
    StartRoutine([this, connection, timeout] { return TimeOut(connection, timeout); });
  }
  // A caller that comes while another connects shares its attempt.
  const int attempt = state_.connection;
  while (state_.connection == attempt && !state_.connect_over) co_await NextFrame();
  // A caller whose attempt was replaced by a newer one gets false, even if the newer one succeeds.
  co_return state_.connection == attempt&& state_.connect_ok;
}

Task<> MultiplayClient::TimeOut(int connection, float timeout) {
  float waited = 0;
  co_await NextFrame();
  // `CloseSocket` sets `connect_over` and leaves `connect_ok` false, which is how waiting
  // `Connect` callers get their false. A refused connection leaves `connect_over` unset, so with a
  // timeout of 10 its callers also wait the 10 seconds out.
  while (state_.connection == connection && !state_.connect_over) {
    waited += Scheduler::Current().DeltaTime();
    if (waited > timeout) {
      CloseSocket();
      co_return;
    }
    co_await NextFrame();
  }
}

void MultiplayClient::Close() {
  CloseSocket();
  FailPending(ReqInfo::kRcClosed, "connection closed");
}

void MultiplayClient::CloseSocket() {
  // This must be worked out before the two flags below are overwritten. The flags change at once
  // for the main thread, while the socket itself is closed later on the I/O thread.
  const bool had_socket = state_.connection != 0 && (state_.connected || !state_.connect_over);
  state_.connected = false;
  state_.connect_over = true;
  if (had_socket) asio::post(link_->io, [link = link_.get()] { link->CloseSocket(); });
}

void MultiplayClient::Disconnect() {
  LogInfo("closing...");
  Close();
}

void MultiplayClient::logout() {
  usermeta.reset();
  // An empty `relogin_code_` makes `EnsureSession` skip `Relogin`, so a later request does not
  // bring the user back in.
  relogin_username_.clear();
  relogin_code_.clear();
  logged_in_connection_ = 0;
  Close();
}

void MultiplayClient::Fail(ReqInfo& ri, int rc, std::string why) {
  ri.failed = true;
  ri.rc = rc;
  ri.err = std::move(why);
}

void MultiplayClient::FailPending(int rc, const std::string& why) {
  // The map is emptied before its records are failed. The coroutines that wait on them notice at
  // their next frame.
  for (auto& [seq, ri] : std::exchange(m_reqlist, {})) Fail(*ri, rc, why);
  // A late answer cannot come over a new connection either.
  for (auto& [seq, ri] : std::exchange(late_, {})) Fail(*ri, rc, why);
}

Task<int> MultiplayClient::Write(std::string bytes) {
  // The id ties this call to its Sent event: the link reports the byte count, or 0, under it,
  // `Update` stores that in `state_.sent`, and the loop below picks it up.
  const int send_id = ++state_.last_send_id;
  asio::post(link_->io, [link = link_.get(), connection = state_.connection, send_id,
                         kept = std::move(bytes)]() mutable { link->Enqueue(connection, send_id, std::move(kept)); });
  // Also a caller that goes away stops counting as waiting.
  struct Waiting {
    LinkState& state;
    int send_id;
    ~Waiting() {
      --state.writes_waiting;
      state.sent.erase(send_id);
    }
  };
  ++state_.writes_waiting;
  // Its destructor removes the entry only after `co_return` has read the count from it.
  const Waiting waiting{state_, send_id};
  while (true) {
    if (const auto found = state_.sent.find(send_id); found != state_.sent.end()) {
      co_return static_cast<int>(found->second);
    }
    co_await NextFrame();
  }
}

Task<bool> MultiplayClient::EnsureSession(bool for_login) {
  if (!isConnected()) {
    const bool connected = co_await Connect(10);
    if (!connected) co_return false;
  }
  // With no code kept there is no login to repeat, so the message goes out as it is. A login must
  // pass too, as it is what gives the new connection its user.
  if (for_login || relogin_code_.empty() || logged_in_connection_ == state_.connection) co_return true;
  // One login again for all who send meanwhile; it belongs to the client, so no caller that goes away stops it.
  if (!relogging_) {
    relogging_ = true;
    StartRoutine([this] { return Relogin(); });
  }
  while (relogging_) co_await NextFrame();
  // All who waited judge the shared result here. It is false when the login failed or the
  // connection was replaced meanwhile.
  co_return IsLoggin() && logged_in_connection_ == state_.connection;
}

// A new connection knows nobody: the last login is repeated, by its code, before anything else is sent.
Task<> MultiplayClient::Relogin() {
  // Registers and writes its request itself instead of calling `reqCmd`, so `last_login_` keeps
  // the login that the player asked for.
  LogInfo("client:login again after reconnecting");
  Json entries = Json::object();
  entries["username"] = relogin_username_;
  entries["password"] = "";
  entries["authcode"] = relogin_code_;
  entries["pushid"] = PushNotificationBase::CurrentAid();
  entries["ver"] = relogin_ver_;
  auto ri = std::make_shared<ReqInfo>();
  ri->cmd = CMD::AUTH;
  ri->seq = genCmdSeq();
  ri->time = NowText();
  m_reqlist[ri->seq] = ri;
  // Taken before the waits: if the connection is replaced during the login, the recorded number
  // does not match the new one, and the next `Send` logs in again.
  const int connection = state_.connection;
  const int sent = co_await Write(WriteJson(MakeRequest(std::move(entries), ri->seq, CMD::AUTH)));
  if (sent == 0) {
    m_reqlist.erase(ri->seq);
    Fail(*ri, ReqInfo::kRcNotSent, "not sent");
  }
  co_await AwaitReply(ri);
  if (ri->Ok()) {
    logged_in_connection_ = connection;
    if (std::optional<UserMeta> user = CovertPayload<UserMeta>(ri->payload)) usermeta = std::move(user);
  } else {
    LogInfo("client:login again refused");
    // A time-out or a closed connection ends here just as a refusal does. With the code gone,
    // later sends repeat no login until `login` succeeds again.
    usermeta.reset();
    relogin_code_.clear();
  }
  // Cleared last, because the callers waiting in `EnsureSession` then read `usermeta` and
  // `logged_in_connection_`.
  relogging_ = false;
}

Task<int> MultiplayClient::Send(Json message) {
  const bool for_login = WireInt(message, "cmd") == static_cast<int>(CMD::AUTH);
  const bool ready = co_await EnsureSession(for_login);
  if (!ready) {
    LogWarning("room server: not sent, no connection or no login");
    co_return 0;
  }
  const int sent = co_await Write(WriteJson(message));
  if (sent == 0) LogWarning("room server: the message could not be sent");
  co_return sent;
}

Task<std::shared_ptr<ReqInfo>> MultiplayClient::reqCmd(CMD cmd, Json message) {
  return reqCmd(cmd, std::move(message), genCmdSeq());
}

Task<std::shared_ptr<ReqInfo>> MultiplayClient::reqCmd(CMD cmd, Json message, int seq) {
  auto ri = std::make_shared<ReqInfo>();
  ri->cmd = cmd;
  ri->seq = seq;
  ri->time = NowText();
  // Entered before sending, so that a reply handled before `Write` has resumed still finds its
  // record. The entry survives a connection opened for it, since `Connect` fails pending requests
  // only when it replaces a live one. The number must not be in use, or the older record is
  // displaced.
  m_reqlist[ri->seq] = ri;
  if (!message.is_object()) message = Json::object();
  const int sent = co_await Send(MakeRequest(std::move(message), ri->seq, cmd));
  // `FailPending` may have failed the request while it was being sent; its reason, `kRcClosed`, is
  // then kept.
  if (sent == 0 && !ri->Finished()) {
    m_reqlist.erase(ri->seq);
    Fail(*ri, IsLoggin() || cmd == CMD::AUTH ? ReqInfo::kRcNotSent : ReqInfo::kRcNotLoggedIn, "not sent");
  }
  // `request_timeout` starts to count only here, so the time spent connecting, logging in again
  // and writing is not part of it.
  co_await AwaitReply(ri);
  if (cmd == CMD::AUTH) {
    last_login_ = ri;
  } else if (cmd != CMD::BATTLEMSG) {
    last_request_ = ri;
  }
  co_return ri;
}

Task<> MultiplayClient::AwaitReply(std::shared_ptr<ReqInfo> ri) {
  float waited = 0;
  while (!ri->Finished()) {
    co_await NextFrame();
    waited += Scheduler::Current().DeltaTime();
    // `Finished` is asked again because the reply may have come during the very frame in which the
    // limit was passed.
    if (!ri->Finished() && waited > request_timeout) {
      // A reply that comes after this reaches only the listeners.
      if (const auto found = m_reqlist.find(ri->seq); found != m_reqlist.end() && found->second == ri) {
        m_reqlist.erase(found);
      }
      Fail(*ri, ReqInfo::kRcTimedOut, "no reply in time");
      // A login answered late is not taken: the player has been told, and logs in anew.
      if (ri->cmd != CMD::AUTH) late_[ri->seq] = ri;
      LogWarning(Format("room server: no reply in time to cmd={0},seq={1}", static_cast<int>(ri->cmd), ri->seq));
    }
  }
}

Task<> MultiplayClient::waitRsp(std::shared_ptr<ReqInfo> ri) {
  while (!ri->Finished()) co_await NextFrame();
}

Task<> MultiplayClient::waitLate(std::shared_ptr<ReqInfo> ri) {
  while (ri->Late()) co_await NextFrame();
}

namespace {

Task<> SendToBattle(MultiplayClient& client, Json message) {
  const std::shared_ptr<ReqInfo> ri = co_await client.reqCmd(CMD::BATTLEMSG, std::move(message));
  if (ri->failed) LogWarning("room server: battle message failed: " + ri->ToString());
}

}  // namespace

void MultiplayClient::send2battle(int roomid, CmdMsg payload) {
  // The room is added here, so a payload that already has this key makes `addParam` throw
  // `std::logic_error` to the caller.
  payload.addParam(CMDPARAM_KEY::CURROOMID, roomid);
  Json message = payload.PackAsMsg();
  StartRoutine([this, kept = std::move(message)] { return SendToBattle(*this, kept); });
}

void MultiplayClient::FeedReceived(std::string_view bytes) {
  // Socket bytes go through the link's own splitter, so fed bytes do not mix with a half-read
  // message from the server.
  for (std::string& text : fed_.Feed(bytes)) fed_texts_.push_back(std::move(text));
}

void MultiplayClient::Update() {
  // `Take` empties the queue under one short lock. Listeners therefore run without the lock, and
  // events pushed meanwhile wait for the next frame.
  for (detail::LinkEvent& event : link_->Take()) {
    LinkState& state = state_;
    using Kind = detail::LinkEvent::Kind;
    // Handled before the connection check, because a `Write` begun on an older connection must
    // still learn its result, or it would wait on.
    if (event.kind == Kind::Sent) {
      state.sent[event.send_id] = event.bytes;
      continue;
    }
    if (event.connection != state.connection) continue;
    switch (event.kind) {
      case Kind::Connected:
        state.connected = true;
        state.connect_over = state.connect_ok = true;
        break;
      case Kind::ConnectFailed:
        break;  // reported when the time-out runs out
      case Kind::Text:
        Process(event.text);
        break;
      case Kind::ReadDone:
        // The next read starts only after this read's texts, which stand before ReadDone in the
        // queue, have been processed. A slow main thread thus holds back reading instead of
        // letting the queue grow.
        asio::post(link_->io, [link = link_.get(), connection = event.connection] { link->ArmRead(connection); });
        break;
      case Kind::Error: {
        state.connected = false;
        state.connect_over = true;
        // The link closes the socket itself after reporting an error, so only the state is brought
        // up to date. Requests are failed before `OnErr`, so its listeners find them settled.
        FailPending(ReqInfo::kRcClosed, "connection closed");
        const int code = event.code;
        const std::string text = event.text;
        LogErrorsOf("room server error listener", [&] { OnErr.Raise(code, text); });
        break;
      }
      case Kind::Sent:
        break;
    }
  }
  // The list is emptied first, so a listener that calls `FeedReceived` adds to a new list, handled
  // next frame, and does not disturb this loop.
  for (const std::string& text : std::exchange(fed_texts_, {})) Process(text);
}

void MultiplayClient::Process(const std::string& text) {
  Json message;
  try {
    message = ParseJson(text);
  } catch (const JsonError&) {
  }
  // Text that does not parse leaves `message` null and ends here together with valid JSON such as
  // [1].
  if (!message.is_object()) {
    // The text is not logged: it may be a piece of a login.
    LogWarning(Format("room server: unreadable message of {0} bytes dropped", text.size()));
    return;
  }
  const auto seq_entry = message.find("seq");
  // 0 stands for no request. `genCmdSeq` starts at 2, so a message with "seq" 0 matches no record
  // and reaches only the listeners.
  const int seq = seq_entry == message.end() ? 0 : WireInt(message, "seq");
  const auto pending = seq != 0 ? m_reqlist.find(seq) : m_reqlist.end();
  // Either sign is enough, so a login's reply that lacks "cmd" is still kept out of the log.
  const bool login = WireInt(message, "cmd") == static_cast<int>(CMD::AUTH) ||
                     (pending != m_reqlist.end() && pending->second->cmd == CMD::AUTH);
  LogWarning("client:process message");
  if (!login) LogWarning(text);
  if (seq_entry == message.end()) {
    LogWarning("NO SEQ,DROP...");
    return;
  }
  // Done before the payload is copied into the record. A damaged one does not stop the message:
  // the request is still answered.
  if (!InflatePayload(message, kLongestInflated)) LogWarning("room server: a compressed payload was damaged");
  std::shared_ptr<ReqInfo> ri;
  if (pending != m_reqlist.end()) {
    ri = pending->second;
    // Once removed, a second message with the same number reaches only the listeners.
    m_reqlist.erase(pending);
  } else if (const auto late = seq != 0 ? late_.find(seq) : late_.end(); late != late_.end()) {
    ri = late->second;
    late_.erase(late);
    // Takes back the time-out, which ends `waitLate`; `rc` is replaced below.
    ri->failed = false;
    ri->err.clear();
    LogInfo(Format("room server: the late answer to seq={0} came", seq));
  }
  if (ri) {
    // Without "rc" the request counts as answered but not `Ok`, with `rc` -4.
    ri->rc = message.contains("rc") ? WireInt(message, "rc", ReqInfo::kRcMalformed) : ReqInfo::kRcMalformed;
    if (ri->rc != 0) {
      ri->err = WireText(message, "err");
    } else if (const auto payload = message.find("payload"); payload != message.end()) {
      ri->payload = *payload;
    }
    ri->rsp = message;
  }
  LogErrorsOf("room server message listener", [&] { OnData.Raise(message); });
}

// --- The lobby's requests ---

Task<std::optional<UserMeta>> MultiplayClient::login(std::string username, std::string password, std::string authcode,
                                                     int ver) {
  LogInfo("client:login");
  Json entries = Json::object();
  entries["username"] = username;
  entries["password"] = password;
  entries["authcode"] = authcode;
  entries["pushid"] = PushNotificationBase::CurrentAid();
  entries["ver"] = ver;
  const int connection = state_.connection;
  const std::shared_ptr<ReqInfo> ri = co_await reqCmd(CMD::AUTH, std::move(entries));
  // A reply with `rc` 0 whose payload cannot be read as a user also counts as no login.
  usermeta = ri->Ok() ? CovertPayload<UserMeta>(ri->payload) : std::nullopt;
  if (usermeta) {
    relogin_username_ = username;
    // The server's code is preferred to the one passed in. If both are empty, as after a password
    // login answered without a code, no login is repeated on a new connection.
    relogin_code_ = usermeta->authcode.empty() ? authcode : usermeta->authcode;
    relogin_ver_ = ver;
    logged_in_connection_ = connection;
  } else {
    relogin_code_.clear();
  }
  co_return usermeta;
}

Task<std::vector<RoomMeta>> MultiplayClient::reqGetRooms() {
  const std::shared_ptr<ReqInfo> ri = co_await reqCmd(CMD::GETROOMS, Json::object());
  LogWarning("rooms: " + WriteJson(ri->payload));
  std::vector<RoomMeta> rooms;
  if (!ri->Ok() || !ri->payload.is_object()) co_return rooms;
  const auto list = ri->payload.find("rooms");
  if (list == ri->payload.end() || !list->is_array()) co_return rooms;
  for (const Json& room : *list) {
    if (!room.is_object()) continue;
    // One unreadable room is logged and skipped, and the others are still listed.
    try {
      rooms.push_back(ParseRoomMeta(room));
    } catch (const JsonError& error) {
      LogWarning(std::string("room server: a room could not be read: ") + error.what());
    }
  }
  co_return rooms;
}

Task<bool> MultiplayClient::reqCreateRoom(MultiplayCreateRoomParam param) {
  Json entries = Json::object();
  entries["password"] = param.password;
  entries["armynum"] = param.armynum;
  entries["turntime"] = param.turntime;
  entries["observer"] = param.observer;
  Json seats = Json::array();
  for (const int seat : param.Seats()) seats.push_back(seat);
  entries["userids"] = std::move(seats);
  const std::shared_ptr<ReqInfo> ri = co_await reqCmd(CMD::CREATEGAME, std::move(entries));
  // False covers a refusal, a time-out and a lost connection alike; `LastRequest` holds the record
  // that tells them apart.
  co_return ri->Ok();
}

Task<bool> MultiplayClient::reqJoinRoom(int roomid, std::string password, int pos) {
  Json entries = Json::object();
  entries["roomid"] = roomid;
  if (!password.empty()) entries["password"] = password;
  entries["pos"] = pos;
  const std::shared_ptr<ReqInfo> ri = co_await reqCmd(CMD::JOINGAME, std::move(entries));
  co_return ri->Ok();
}

// Leaves only the room: the connection and the login stay as they are for further requests.
Task<bool> MultiplayClient::reqQuitRoom(int roomid) {
  Json entries = Json::object();
  entries["roomid"] = roomid;
  const std::shared_ptr<ReqInfo> ri = co_await reqCmd(CMD::QUITGAME, std::move(entries));
  co_return ri->Ok();
}

}  // namespace quorvel
