#pragma once

#include "multiplayer/battle/battle_link.h"
#include "multiplayer/client.h"

namespace quorvel {

// The battle's link through the lobby's connection. Each request is one battle message, and its reply comes back
// when the client has matched it, or as a failure when its connection closed first.
class ClientLink : public BattleLink {
 public:
  explicit ClientLink(MultiplayClient& client);
  ~ClientLink() override;

  int Send(int roomid, Json command) override;
  int UserId() const override;

  // Null without a client.
  static std::unique_ptr<BattleLink> ToRunningClient();

 private:
  MultiplayClient& client_;
  Subscription data_, error_;
  std::shared_ptr<ClientLink*> self_ = std::make_shared<ClientLink*>(this);
  int last_request_ = 0;
};

}  // namespace quorvel
