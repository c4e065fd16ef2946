#pragma once

#include "core/records/battle.h"
#include "engine/base/task.h"

namespace quorvel {

// What the turn machine asks of the player's commands.
class CommandLayer {
 public:
  virtual ~CommandLayer() = default;

  // Once, when the map is loaded and before the first turn.
  virtual void InitCmd() = 0;
  virtual bool InCmd() const = 0;
  // Hides the panels that the commands have added to the screen.
  virtual void ClosePanels() = 0;
  // Shows the reward button if `idle` and a reward is due, and hides it otherwise.
  virtual void OfferAdBonus(bool idle) = 0;

  // The adviser's proposal at the start of a human turn, if he has one.
  virtual Task<> PlayerCanmouAdviseDev(DataGroup& group) = 0;
  // The human defender chooses among `candidates`, may ask an ally, and confirms. Side b of the record is then
  // complete; paying is left to the caller.
  virtual Task<> PrepareDefence(DataBattle& battle, ArmyList candidates) = 0;
};

}  // namespace quorvel
