#pragma once

#include <set>

#include "multiplayer/battle/battle_link.h"
#include "multiplayer/client.h"

namespace quorvel {

// The battle's link through the lobby's connection. Each request is one battle message; its reply is handed on as it
// arrives among the pushes, so that none of them overtakes it. A request that fails without a reply is answered with
// the client's negative `rc` (`ReqInfo`), and a broken connection is reported to the battle.
class ClientLink : public BattleLink {
 public:
  explicit ClientLink(MultiplayClient& client);
  ~ClientLink() override;

  int Send(int roomid, Json command) override;
  int UserId() const override;

  // Null without a client.
  static std::unique_ptr<BattleLink> ToRunningClient();

  void Failed(int seq, int rc);
  void Late(int seq);

 private:
  MultiplayClient& client_;
  Subscription data_, error_;
  void OnMessage(const Json& message);

  std::shared_ptr<ClientLink*> self_ = std::make_shared<ClientLink*>(this);
  std::set<int> pending_;  // the numbers of the requests sent
};

}  // namespace quorvel
