/*
 * Keeps a client's picture of the armies up to date from what the server sends. `Take` starts it
 * afresh from the room information, and `Apply` then changes it push by push, so pushes must come
 * in the order they were sent. `Shown` reduces an army to what such a picture can know, for
 * comparing two of them.
 */
#include "server/support/army_mirror.h"

#include <nlohmann/json.hpp>

#include "multiplayer/wire/envelope.h"

namespace quorvel {

void Mirror::TakeArmies(const Json& list) {
  // Replaces armies by id and removes none: after a new day's list, an army missing from it stays
  // as it was. Only `Take` clears the map first.
  for (const Json& army : list) armies[WireInt(army, "id")] = ParseWireArmy(army);
}

void Mirror::Take(const Json& info) {
  armies.clear();
  TakeArmies(info["armys"]);
  current = WireInt(info["turn"], "cp");
}

int Mirror::Apply(const Json& payload) {
  const int cmd = WireInt(payload, "cmd");
  if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYNEWDAY)) {
    TakeArmies(payload["armys"]);
    current = WireInt(payload["turn"], "cp");
  }
  if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYTURNCHANGE)) current = WireInt(payload, "cp");
  if (cmd == static_cast<int>(BATTLE_CMD::NOTIFYGAMEOVER)) over = true;
  if (cmd != static_cast<int>(BATTLE_CMD::NOTIFYATOMACTION)) return cmd;
  for (const Json& atom : payload["aaa"]) {
    // An id not seen before gets a default army here rather than an error.
    WireArmy& army = armies[WireInt(atom, "aid")];
    switch (static_cast<AtomCmd>(WireInt(atom, "cmd"))) {
      case AtomCmd::MOVE:
        army.xy = WireInt(atom, "xy");
        break;
      case AtomCmd::DIR:
        army.dir = WireInt(atom, "dir");
        break;
      case AtomCmd::FORMAT:
        army.formation = WireInt(atom, "fmt");
        break;
      case AtomCmd::ACTED:
        army.acted = WireBool(atom, "act");
        break;
      case AtomCmd::CHAOS:
        army.chaos = WireBool(atom, "chs");
        break;
      case AtomCmd::QILI:
        army.qili = WireInt(atom, "qili");
        break;
      // The atom carries the new totals, not differences, so they overwrite the old ones.
      case AtomCmd::HP_CHANGE:
        army.soldiers = WireInt(atom, "so");
        army.wounded = WireInt(atom, "sb");
        army.dead = WireBool(atom, "dd");
        break;
      default:
        break;
    }
  }
  return cmd;
}

WireArmy Mirror::Shown(WireArmy army) {
  // No atom handled in `Apply` changes `tili`, so it is levelled on both sides of a comparison.
  army.tili = 0;
  if (army.chaos) army.formation = 0;
  return army;
}

}  // namespace quorvel
