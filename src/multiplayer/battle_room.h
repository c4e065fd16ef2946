#pragma once

namespace quorvel {

// What the lobby hands to the networked battle when it loads it: the room to enter. A static, as it outlives the
// scene load.
struct BattleRoom {
  static inline int RoomId = -1;
};

}  // namespace quorvel
