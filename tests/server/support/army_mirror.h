#pragma once

#include <map>

#include "engine/base/json.h"
#include "multiplayer/wire/records.h"

namespace quorvel {

// What a client knows of the armies: the room information, then every battle push applied in order.
struct Mirror {
  // The room information's payload.
  void Take(const Json& info);
  // A battle push's payload; gives its battle command.
  int Apply(const Json& payload);

  // The fields that the atoms carry; a confused army's formation is its own business.
  static WireArmy Shown(WireArmy army);

  std::map<int, WireArmy> armies;
  int current = 0;  // the user in turn
  bool over = false;

 private:
  void TakeArmies(const Json& list);
};

}  // namespace quorvel
