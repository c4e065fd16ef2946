#pragma once

#include <vector>

#include "battle/rules/battle.h"

// What an army may do now. Asking changes nothing.
namespace quorvel {

// One command on offer.
struct MenuEntry {
  const CommandInfo* info;
  const char* label;  // a text key
  UnitList armies;    // those it may be aimed at or will reach
  CellList cells;     // theirs; for HUOJI and MIEHUO the empty cells too

  L2ARMYCMD Cmd() const { return info->cmd; }
};

// An army's commands, in the order they are shown.
struct ArmyMenu {
  std::vector<MenuEntry> entries;

  // Null for a command that is not on offer.
  const MenuEntry* Find(L2ARMYCMD cmd) const;
  // Empty for such a command.
  UnitList Targets(L2ARMYCMD cmd) const;
  bool Offers(L2ARMYCMD cmd, const l2_ui_army& target) const;
};

ArmyMenu GetMenuV2(const Battle& battle, const l2_ui_army& army, bool beforemove);

// The armies that a command would aim at or reach, whether or not the army may give it.
UnitList FindTargets(const Battle& battle, const l2_ui_army& army, L2ARMYCMD cmd);
// The burning cells on and around the army.
CellList FiresAround(const Battle& battle, const l2_ui_army& army);

// Where the army can get today from a cell; with `check_stay`, only where it may also stop.
CellList GetMoveRange(const Battle& battle, const l2_ui_army& army, GRIDXY from, bool check_stay);

}  // namespace quorvel
