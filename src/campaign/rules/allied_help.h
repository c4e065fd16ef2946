#pragma once

#include "core/records/battle.h"
#include "core/records/group.h"

// What an ally answers when a human faction asks for its help in a war.
namespace quorvel {

struct AlliedOffer {
  enum class Refusal { None, Hatred, AlliedWithEnemy, TooFewSoldiers };

  DataGroup* ally = nullptr;
  ArmyList armies;
  Refusal refusal = Refusal::None;
  int gold = 0, food = 0;  // the price
};

// One offer from each ally of `group`, which is a side of the war.
std::vector<AlliedOffer> CalcAlliedOffers(DataBattle& battle, const DataGroup& group);
// The ally joins the side, in the place of any earlier one. `PayForWar` pays it.
void AcceptAlliedOffer(DataBattle& battle, const AlliedOffer& offer, bool attacker);

}  // namespace quorvel
