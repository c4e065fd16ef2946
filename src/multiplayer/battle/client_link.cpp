#include "multiplayer/battle/client_link.h"

#include <nlohmann/json.hpp>

#include "engine/scene/stage.h"

namespace quorvel {
namespace {

Task<> AwaitReply(MultiplayClient& client, std::weak_ptr<ClientLink*> link, int request, Json message) {
  const std::shared_ptr<ReqInfo> info = co_await client.reqCmd(CMD::BATTLEMSG, std::move(message));
  const auto alive = link.lock();
  if (!alive || !(*alive)->on_reply) co_return;
  // A request that failed without a reply counts as refused.
  const int rc = info->Ok() ? 0 : info->rc != 0 ? info->rc : ReqInfo::kRcClosed;
  (*alive)->on_reply(request, rc, info->Ok() ? info->payload : Json());
}

}  // namespace

ClientLink::ClientLink(MultiplayClient& client)
    : client_(client),
      data_(client.OnData.Subscribe([this](const Json& message) {
        if (on_message) on_message(message);
      })),
      error_(client.OnErr.Subscribe([this](int code, const std::string& text) {
        if (on_error) on_error(code, text);
      })) {}

ClientLink::~ClientLink() { *self_ = nullptr; }

int ClientLink::Send(int roomid, Json command) {
  if (!command.is_object() || !command.contains("cmd")) return 0;
  CmdMsg message(static_cast<BATTLE_CMD>(command["cmd"].get<int>()));
  for (auto& [key, value] : command.items()) {
    if (key != "cmd") message.addParam(key, value);
  }
  message.addParam(CMDPARAM_KEY::CURROOMID, roomid);
  const int request = ++last_request_;
  Json packed = message.PackAsMsg();
  StartAsync([client = &client_, link = std::weak_ptr(self_), request, packed] {
    return AwaitReply(*client, link, request, packed);
  });
  return request;
}

int ClientLink::UserId() const { return client_.usermeta ? client_.usermeta->uid : 0; }

std::unique_ptr<BattleLink> ClientLink::ToRunningClient() {
  MultiplayClient* client = MultiplayClient::Inst.get();
  if (!client) return nullptr;
  return std::make_unique<ClientLink>(*client);
}

}  // namespace quorvel
