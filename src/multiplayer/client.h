#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/records/typed_json.h"
#include "engine/base/event.h"
#include "engine/base/json.h"
#include "engine/base/task.h"
#include "engine/scene/node.h"
#include "multiplayer/battle_room.h"
#include "multiplayer/wire/envelope.h"
#include "multiplayer/wire/protocol.h"
#include "multiplayer/wire/records.h"

namespace quorvel {

// One request, pending or answered. The client and the caller that awaits it share it.
struct ReqInfo {  // NOLINT(bugprone-exception-escape): only the JSON member's moves are in doubt, and they do not throw
  // `rc` of a request that no reply can answer any more: its connection closed or it could not be sent.
  static constexpr int kRcPending = 1;
  static constexpr int kRcClosed = -1;
  static constexpr int kRcNotSent = -2;
  static constexpr int kRcNotLoggedIn = -3;
  static constexpr int kRcMalformed = -4;  // a reply without "rc"
  static constexpr int kRcTimedOut = -5;   // no reply within the client's `request_timeout`

  CMD cmd = CMD::NONE;
  int seq = 0;
  std::string time;  // local date and time of its creation
  Json rsp;          // the whole reply; null until it arrives
  Json payload;      // the reply's "payload" when its rc is 0
  int rc = kRcPending;
  std::string err;  // the reply's "err" when its rc is not 0, or why no reply can come
  bool failed = false;

  // Replied to, or failed without a reply.
  bool Finished() const { return failed || !rsp.is_null(); }
  // Failed because the connection closed or could not be made: no reply can come.
  bool Lost() const { return failed && (rc == kRcClosed || rc == kRcNotSent || rc == kRcNotLoggedIn); }
  // No reply came in time, but the server may have carried the request out and its answer may still come: the
  // client fills this record in when it does (`Answered`), or marks it lost when the connection closes first.
  bool Late() const { return failed && rc == kRcTimedOut; }
  bool Answered() const { return !rsp.is_null(); }
  // The seconds after which the server said a refused request may be tried again, or 0.
  int RetryAfter() const;
  bool Ok() const { return !failed && !rsp.is_null() && rc == 0; }
  // "cmd=..,seq=..,time=..,rsp=..,rc=..,err=.."; the reply of a login is left out, as it carries the login code.
  std::string ToString() const;
};

// Why a request failed, in the player's words, when no reply came in time or a login was held back or turned away;
// empty otherwise (a lost connection is asked about on its own).
std::string FailureWords(const ReqInfo& ri);

// Builds one battle message: {"cmd": the battle command, its entries in the order added}.
class CmdMsg {
 public:
  explicit CmdMsg(BATTLE_CMD cmd);
  // Adding a key twice is a fault of the caller and throws `std::logic_error`.
  CmdMsg& addParam(const std::string& key, Json value);
  const Json& pack() const { return param; }
  // {"payload": param}
  Json PackAsMsg() const;

  Json param;
};

namespace detail {
struct ClientLink;
}

// The one connection to the room server. It lives under the stage's persistent node from the lobby's first opening
// to the end of the run, so the lobby and the battle share its connection and its login. The socket's I/O runs on a
// thread of its own, which hands what it reads to the main thread through one queue; everything else, listeners
// included, runs on the main thread and is stepped once a frame.
class MultiplayClient : public Node {
 public:
  static constexpr int kDefaultPort = 2567;
  static constexpr std::size_t buffer_length = 1 << 20;  // the longest message taken

  // The running client, or null before the lobby first opens.
  static inline WeakNode<MultiplayClient> Inst;
  // Makes the client under the persistent node when there is none.
  static MultiplayClient& Ensure();

  MultiplayClient();
  ~MultiplayClient() override;

  // --- The connection ---

  // Yields true once connected within `timeout` seconds of frames; closes the socket and yields false otherwise.
  Task<bool> Connect(float timeout);
  bool isConnected() const;
  bool IsLoggin() const { return usermeta.has_value(); }
  // Writes one message whole and yields the bytes sent, or 0 when it could not be sent (logged). Without a
  // connection it connects first and, when a user was logged in, logs in again before anything else.
  Task<int> Send(Json message);
  // Adds "seq" and "cmd", sends and yields the request once it is answered or has failed. It never throws: a request
  // whose connection closes, that cannot be sent or that has no reply within `request_timeout`, fails with `rc`
  // below 0.
  Task<std::shared_ptr<ReqInfo>> reqCmd(CMD cmd, Json message);
  // The same with a number already taken from `genCmdSeq`.
  Task<std::shared_ptr<ReqInfo>> reqCmd(CMD cmd, Json message, int seq);
  static Task<> waitRsp(std::shared_ptr<ReqInfo> ri);
  // Waits for the answer of a request that is late (`ReqInfo::Late`), until it comes or the connection closes.
  static Task<> waitLate(std::shared_ptr<ReqInfo> ri);
  static int genCmdSeq() { return ++m_s_seq; }
  // Adds "rid" and sends a BATTLEMSG without waiting; the reply reaches the listeners.
  void send2battle(int roomid, CmdMsg payload);
  // Forgets the user and closes the socket.
  void logout();
  void Close();
  // Logs "closing..." and closes.
  void Disconnect();
  bool isMainThread() const { return std::this_thread::get_id() == main_thread_id_; }

  // --- The lobby's requests ---

  // A login by code passes an empty password, a login by password an empty code. Yields the user or null, which
  // also becomes `usermeta`.
  Task<std::optional<UserMeta>> login(std::string username, std::string password, std::string authcode, int ver);
  // The last login and the last lobby request that finished, to tell the player why one failed; null before any.
  const ReqInfo* LastLogin() const { return last_login_.get(); }
  const std::shared_ptr<ReqInfo>& LastRequest() const { return last_request_; }
  // Empty when refused or failed.
  Task<std::vector<RoomMeta>> reqGetRooms();
  Task<bool> reqCreateRoom(MultiplayCreateRoomParam param);
  // An empty password is left out of the request.
  Task<bool> reqJoinRoom(int roomid, std::string password, int pos);
  Task<bool> reqQuitRoom(int roomid);

  template <HasStoredFields T>
  static std::optional<T> CovertPayload(const Json& obj);

  // --- Listeners: a handler stays subscribed for as long as its subscription is kept ---

  // Every server message that has a "seq", replies included, in arrival order; a reply after its request is filled.
  Event<const Json&> OnData;
  // A connection that broke or that the server closed (code -1).
  Event<int, const std::string&> OnErr;

  std::optional<UserMeta> usermeta;
  // Seconds of frames that a request waits for its reply.
  float request_timeout = 20;
  std::string ip = "127.0.0.1";
  int port = kDefaultPort;
  std::atomic<std::int64_t> m_bytes_send{0}, m_bytes_recv{0};

  // Whether the network may bring something (connected, or waiting), so that a driver on a virtual clock lets real
  // time pass.
  bool AwaitsNetwork() const;
  int PendingRequests() const { return static_cast<int>(m_reqlist.size()); }
  // Test seam: takes bytes as if they had been read from the socket; they are handled at the next frame.
  void FeedReceived(std::string_view bytes);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline int m_s_seq = 1;

  void Process(const std::string& text);
  void FailPending(int rc, const std::string& why);
  void CloseSocket();
  Task<bool> EnsureSession(bool for_login);
  Task<> Relogin();
  Task<> TimeOut(int connection, float timeout);
  Task<int> Write(std::string bytes);
  // Waits for the reply, failing the request when `request_timeout` passes first.
  Task<> AwaitReply(std::shared_ptr<ReqInfo> ri);
  static void Fail(ReqInfo& ri, int rc, std::string why);

  // What the main thread knows of the link.
  struct LinkState {
    int connection = 0;  // the latest connection; 0 none
    bool connected = false;
    bool connect_over = true, connect_ok = false;
    std::map<int, std::size_t> sent;  // finished writes by id, with their byte counts
    int last_send_id = 0, writes_waiting = 0;
  };

  std::unique_ptr<detail::ClientLink> link_;
  std::thread::id main_thread_id_ = std::this_thread::get_id();
  LinkState state_;
  std::map<int, std::shared_ptr<ReqInfo>> m_reqlist;
  MessageSplitter fed_{buffer_length};
  std::vector<std::string> fed_texts_;
  // The login to repeat on a new connection, kept from the last one that succeeded.
  std::string relogin_username_, relogin_code_;
  int relogin_ver_ = 0;
  int logged_in_connection_ = 0;
  bool relogging_ = false;
  std::shared_ptr<const ReqInfo> last_login_;
  std::shared_ptr<ReqInfo> last_request_;
  // Requests that had no reply in time, by number, whose answers are still taken when they come.
  std::map<int, std::shared_ptr<ReqInfo>> late_;
};

template <HasStoredFields T>
std::optional<T> MultiplayClient::CovertPayload(const Json& obj) {
  if (obj.is_null()) return std::nullopt;
  T record;
  try {
    ReadJsonValue(obj, record);
  } catch (const JsonError&) {
    return std::nullopt;
  }
  return record;
}

}  // namespace quorvel
