#pragma once

#include "battle/scene/battle_scene.h"
#include "drivers/game/game_driver.h"

namespace quorvel {

// A war between the officers given, for the city where the first defender lives. Whether a side is human follows
// from its faction.
struct StagedWar {
  std::vector<DataHero*> attackers, defenders, attacking_allies;
};

// Plays the battle scene by taps.
class BattleDriver {
 public:
  explicit BattleDriver(GameDriver& game) : game_(game) {}

  // Enters the scene with that war.
  void Begin(const StagedWar& war);

  static l2_battle_logic& scene() { return *l2_battle_logic::Instance(); }
  static Battle& battle() { return scene().battle(); }
  static l2_ui_army& Army(const DataHero& officer) { return *battle().GetArmy(officer.id); }

  // Taps messages and speech away and takes the first offer in each step of a placement, until the condition holds.
  BattleDriver& PlayUntil(const std::function<bool()>& condition);
  // Until a player is to give an order, or the scene is over.
  BattleDriver& AwaitOrders();
  // Scrolls there first.
  BattleDriver& TapCell(GRIDXY cell);
  // Opens the army's menu and picks the command.
  BattleDriver& Command(l2_ui_army& army, L2ARMYCMD cmd);
  BattleDriver& EndTurn();

  // Puts an army on a free cell beside another and turns it that way, to save a test the march.
  static void PlaceBeside(l2_ui_army& army, GRIDXY cell);

 private:
  void AnswerPrompt();

  GameDriver& game_;
};

}  // namespace quorvel
