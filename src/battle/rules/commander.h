#pragma once

#include "battle/rules/grid.h"
#include "engine/base/task.h"

namespace quorvel {

class Battle;

// Makes the choices of one faction: a player, the computer, or a player far away. An answer that was not on offer
// counts as the default one.
class Commander {
 public:
  virtual ~Commander() = default;

  // Gives orders (orders.h) for the faction in turn. On its return the end of the battle and of the turn are tested,
  // and it is called again while the faction has an army that can act. A player returns after every command.
  virtual Task<> GiveOrders(Battle& battle) = 0;

  // Whether it places its armies, and as the attacker chooses a camp. If not, the rules place them and there is none.
  virtual bool Deploys() const { return false; }
  // The three steps of placing an army. It stands on its cell from the second on.
  virtual Task<GRIDXY> ChooseCell(const l2_ui_army&, CellList cells) { co_return cells.front(); }
  virtual Task<int> ChooseFormation(const l2_ui_army& army) { co_return army.Zhenxing(); }
  virtual Task<DIR> ChooseFacing(const l2_ui_army& army) { co_return army.Dir(); }
  // Among the cells of its own armies.
  virtual Task<GRIDXY> ChooseCamp(CellList cells) { co_return cells.front(); }

  // For TIANBIAN, once the points are paid.
  virtual Task<WEATHER> ChooseWeather() { co_return WEATHER::FINE; }
  // Asked before each strike of a duel from which its officer may flee.
  virtual bool WantsToFlee() { return false; }
};

}  // namespace quorvel
