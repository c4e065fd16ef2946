#pragma once

#include "battle/rules/battle.h"

namespace quorvel {

// Gives any order that a player could, backs out of some, and tends towards the enemy. Throws when the rules refuse
// what they have offered.
class RandomPlayer : public Commander {
 public:
  explicit RandomPlayer(Random& random) : random_(random) {}

  Task<> GiveOrders(Battle& battle) override;
  bool Deploys() const override { return true; }
  Task<GRIDXY> ChooseCell(const l2_ui_army&, CellList cells) override { co_return random_.Pick(cells); }
  Task<DIR> ChooseFacing(const l2_ui_army&) override { co_return DIR{random_.Range(0, 4)}; }
  Task<GRIDXY> ChooseCamp(CellList cells) override { co_return random_.Pick(cells); }
  Task<WEATHER> ChooseWeather() override { co_return WEATHER{random_.Range(1, 5)}; }
  bool WantsToFlee() override { return OneIn(4); }

 private:
  bool OneIn(int times) { return random_.Range(0, times) == 0; }
  Task<> GiveAnyOrder(Battle& battle, l2_ui_army& army);

  Random& random_;
};

}  // namespace quorvel
