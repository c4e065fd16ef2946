/*
 * Sends battle commands through the lobby's client and matches replies to them by number. Send
 * notes the number in `pending_` and starts SendOnly. The number is taken out again by OnMessage
 * when the reply arrives, or by Failed when the request ended without one. Whichever comes first
 * reports it, so a request is answered at most once.
 */
#include "multiplayer/battle/client_link.h"

#include <nlohmann/json.hpp>

#include "engine/scene/stage.h"

namespace quorvel {
namespace {

// The reply comes through the listeners, in its place among the pushes; only a request that failed without one (not
// sent, the connection closed) is answered here. One with no reply in time is said to be late, and waits on.
Task<> SendOnly(MultiplayClient& client, std::weak_ptr<ClientLink*> link, int seq, Json message) {
  const std::shared_ptr<ReqInfo> ri = co_await client.reqCmd(CMD::BATTLEMSG, std::move(message), seq);
  if (ri->Late()) {
    // The link may be gone after any wait, so it is looked up anew each time; the inner pointer is
    // null once the destructor has run.
    if (const auto alive = link.lock(); alive && *alive) (*alive)->Late(seq);
    co_await MultiplayClient::waitLate(ri);
  }
  const auto alive = link.lock();
  if (ri->failed && alive && *alive) (*alive)->Failed(seq, ri->rc);
}

}  // namespace

ClientLink::ClientLink(MultiplayClient& client)
    : client_(client),
      data_(client.OnData.Subscribe([this](const Json& message) { OnMessage(message); })),
      error_(client.OnErr.Subscribe([this](int code, const std::string& text) {
        if (on_error) on_error(code, text);
      })) {}

ClientLink::~ClientLink() { *self_ = nullptr; }

int ClientLink::Send(int roomid, Json command) {
  // A command without a whole number as "cmd" is not sent, and 0 tells the caller so.
  if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_number_integer()) return 0;
  CmdMsg message(static_cast<BATTLE_CMD>(command["cmd"].get<int>()));
  for (auto& [key, value] : command.items()) {
    if (key != "cmd") message.addParam(key, value);
  }
  message.addParam(CMDPARAM_KEY::CURROOMID, roomid);
  const int seq = MultiplayClient::genCmdSeq();
  // Noted before the send starts, so that even an immediate failure finds its number.
  pending_.insert(seq);
  Json packed = message.PackAsMsg();
  StartAsync(
      [client = &client_, link = std::weak_ptr(self_), seq, packed] { return SendOnly(*client, link, seq, packed); });
  return seq;
}

void ClientLink::OnMessage(const Json& message) {
  const int seq = WireInt(message, "seq");
  if (seq != 0 && pending_.erase(seq) > 0 && on_reply) {
    // A reply without an `rc` counts as malformed, and a payload is passed on only with an `rc` of
    // 0.
    const int rc = message.contains("rc") ? WireInt(message, "rc", ReqInfo::kRcMalformed) : ReqInfo::kRcMalformed;
    const auto payload = message.find("payload");
    on_reply(seq, rc, rc == 0 && payload != message.end() ? *payload : Json());
  }
  if (on_message) on_message(message);
}

void ClientLink::Failed(int seq, int rc) {
  if (pending_.erase(seq) > 0 && on_reply) on_reply(seq, rc, Json());
}

void ClientLink::Late(int seq) {
  // The number stays pending, so the reply is still accepted when it comes.
  if (pending_.contains(seq) && on_late) on_late(seq);
}

int ClientLink::UserId() const { return client_.usermeta ? client_.usermeta->uid : 0; }

std::unique_ptr<BattleLink> ClientLink::ToRunningClient() {
  MultiplayClient* client = MultiplayClient::Inst.get();
  if (!client) return nullptr;
  return std::make_unique<ClientLink>(*client);
}

}  // namespace quorvel
