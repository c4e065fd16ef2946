#pragma once

#include "battle/rules/battle.h"
#include "battle/rules/menu.h"

// How a commander gives orders. A player's move stays open, and can be taken back, until the army's next order:
//
//   Execute(YIDONG) -> Execute(FANGXIANG)                           it stops there, facing that way
//                   -> Arrive -> Execute(an entry of MenuOf)        it attacks; Execute arrives by itself if need be
//                   -> CancelCommand                                at any of these steps
namespace quorvel {

// One command with what its `Aim` asked for. Name it before the co_await that passes it on.
struct Order {
  L2ARMYCMD cmd = L2ARMYCMD::NONE;
  GRIDXY target;        // kDestination and kTarget
  DIR dir = DIR::DOWN;  // kFacing
  int formation = 0;    // kFormation
};

// Which step of a command the player backs out of.
enum class CancelledAt {
  kTarget,     // an open move is taken back, but the army keeps facing as it marched
  kFacing,     // it is taken back with the facing
  kFormation,  // it stands, and the army has acted
};

// Whether the army is of the faction in turn and can act, and no other has a move open.
bool TakesOrders(const Battle& battle, const l2_ui_army& army);
// Its menu at this moment: the short one while its move is open.
ArmyMenu MenuOf(const Battle& battle, const l2_ui_army& army);
// Whether `Execute` would carry the order out. Any values may be asked about.
bool IsAllowed(const Battle& battle, const l2_ui_army& army, const Order& order);

// Carries out an allowed order and marks the army as having acted where the order uses its turn. False, with nothing
// changed, for any other.
Task<bool> Execute(Battle& battle, l2_ui_army& army, Order order);

// Draws the consequences of the open move, as the player picks a command to follow it. False when the marsh has ended
// the army's turn, and with it the command.
Task<bool> Arrive(Battle& battle);

// Ends a command without an order. A move that has raised or lowered a flag stands, and the army has acted.
Task<> CancelCommand(Battle& battle, CancelledAt step);

// Every army of the faction in turn has acted.
Task<> EndTurn(Battle& battle);

// The bare action of an attack or stratagem, with no checks and no flags: for the computer, whose routines keep their
// own account of moves and turns. `target` is a cell of the command's menu entry, where it needs one.
Task<> Perform(Battle& battle, l2_ui_army& army, L2ARMYCMD cmd, GRIDXY target = GRIDXY::Invalid);

}  // namespace quorvel
