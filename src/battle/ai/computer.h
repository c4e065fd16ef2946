#pragma once

#include "battle/rules/battle.h"

namespace quorvel {

// The two generations of the computer's tactics: fixed rules, and scores.
enum class L2AI_VERSION { V1 = 0, V2 = 1 };

// The computer as a commander. It keeps nothing of a battle, so one can play any number of factions.
class l2_ai : public Commander {
 public:
  // The first generation wins slightly more of their battles against each other.
  explicit l2_ai(L2AI_VERSION version = L2AI_VERSION::V1) : m_ai_version(version) {}

  // Plays every army of the faction in turn, those that stand in fire first.
  Task<> GiveOrders(Battle& battle) override;

  // One army's day. It always ends with the army having acted.
  Task<> PlayArmy(Battle& battle, l2_ui_army& army) const;

 private:
  Task<> AI_GroupA(Battle& battle, l2_ui_army& army) const;
  Task<> AI_GroupB(Battle& battle, l2_ui_army& army) const;
  Task<> HoldPost(Battle& battle, l2_ui_army& army) const;

  L2AI_VERSION m_ai_version;
};

}  // namespace quorvel
