/*
 * Checks a commander's orders and carries them out for the army in question. Execute asks
 * IsAllowed first, then hands a march to Move, a turn on the spot to Face and the rest to Act.
 * They share battle.open_move: Move fills it, Arrive draws its consequences once, and FinishTurn
 * or CancelCommand clears it. While it is set, no other army takes orders. Perform skips these
 * checks and the turn flags, and Act uses it for attacks and stratagems.
 */
#include "battle/rules/orders.h"

#include <algorithm>
#include <stdexcept>

#include "battle/rules/combat.h"
#include "battle/rules/duel.h"
#include "battle/rules/movement.h"
#include "battle/rules/stratagems.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;

bool HasOpenMove(const Battle& battle, const l2_ui_army& army) {
  return battle.open_move && battle.open_move->army == &army;
}

// Closing the move matters as much as the flag, because TakesOrders refuses the other armies while
// one is open.
void FinishTurn(Battle& battle, l2_ui_army& army) {
  battle.open_move.reset();
  army.SetActed(true);
}

// The commands that pass *target need an army on the cell, since the pointer is not checked here.
// HUOJI takes the cell itself, and the later ones use neither, so GRIDXY::Invalid will do for
// them.
Task<> ActionOf(Battle& battle, l2_ui_army& army, L2ARMYCMD cmd, GRIDXY cell) {
  l2_ui_army* target = battle.grid.GetArmy(cell);
  // clang-format off
  switch (cmd) {
    case TONGCHANG: return DoAttackNormalConroute(battle, army, *target);
    case YIJI:      return DoYiji(battle, army, *target);
    case GONGSHI:   return DoAttackGongshiInternal(battle, army, *target, /*fire=*/false);
    case HUOJIAN:   return DoAttackGongshiInternal(battle, army, *target, /*fire=*/true);
    case YIQI:      return DoYiqiInternal(battle, army, *target);
    case TUJI:      return DoAttackTujiInternal(battle, army, *target);
    case HUOJI:     return DoHuoji(battle, army, cell);
    case FUBING:    return DoFubing(battle, army, *target);
    case HUNLUAN:   return DoHunluan(battle, army, *target);
    case NEIHONG:   return DoNeihong(battle, army, *target);
    case LUOSHI:    return DoLuoshi(battle, army, *target);
    case MENGSHOU:  return DoMengshou(battle, army, *target);
    case TIAODOU:   return DoTiaodou(battle, army, *target);
    case SHOUSHI:   return DoShoushi(battle, army);
    case MIEHUO:    return DoMiehuo(battle, army);
    case QIYU:      return DoQiyu(battle, army);
    case TIANBIAN:  return DoTianbian(battle, army);
    case GUWU:      return DoGuwu(battle, army);
    case JILI:      return DoJili(battle, army);
    case LUOSHA:    return DoLuosha(battle, army);
    case SHUIJI:    return DoShuiji(battle, army);
    case ZHANBU:    return DoZhanbu(battle, army);
    case YAOSHU:    return DoYaoshu(battle, army);
    case HUANSHU:   return DoHuanshu(battle, army);
    case ZHILIAO:   return DoZhiliao(battle, army);
    case XIANSHU:   return DoXianshu(battle, army);
    case SUGONG:    return DoSugong(battle, army);
    case LUANSHE:   return DoLuanshe(battle, army);
    case FENFA:     return DoFenfa(battle, army);
    default:        throw std::logic_error(EnumName(cmd) + " is no attack or stratagem");
  }
  // clang-format on
}

Task<> Move(Battle& battle, l2_ui_army& army, GRIDXY target) {
  // The cell and facing are noted before the march changes them, because CancelCommand puts them
  // back from here. The move starts with its consequences not yet drawn.
  battle.open_move = OpenMove{&army, army.GridXY(), army.Dir()};
  co_await battle.show.Tell<battle_event::CommandGiven>(&army, YIDONG, target);
  co_await battle.show.Tell<battle_event::Pointer>(target);
  co_await DoMoveInternal(battle, army, target);
}

// Free before a move; after one it ends the army's turn.
Task<> Face(Battle& battle, l2_ui_army& army, DIR dir) {
  co_await battle.show.Tell<battle_event::CommandGiven>(&army, FANGXIANG, GRIDXY::Invalid);
  army.SetDir(dir);
  if (!battle.open_move) co_return;
  army.SetActed(true);
  // Arrive reads and writes the open move, so it is cleared only afterwards. Clearing it first
  // would skip the camp, flag and marsh.
  co_await Arrive(battle);
  battle.open_move.reset();
}

// Uses the turn, except for an officer with BUZHEN who has not moved.
Task<> ChangeFormation(Battle& battle, l2_ui_army& army, int formation) {
  co_await battle.show.Tell<battle_event::CommandGiven>(&army, ZHENXING, GRIDXY::Invalid);
  army.SetZhenxing(formation);
  co_await battle.show.Pause(1);
  const bool deft = army.isSkill(SKILL::BUZHEN);
  if (deft) {
    army.Buzhen = true;
    co_await battle.show.Say(army, "TLK_CHANGE_FORMAT");
  }
  // An officer with BUZHEN who has marched still has an open move at this point and loses his turn
  // like anyone else; if he stood still, he may go on to another order.
  if (!deft || battle.open_move) FinishTurn(battle, army);
}

// Arrival comes before the action, so an army confused by the marsh never carries out its command.
// Arrive has then already ended its turn, and nothing is left to do here.
Task<> Act(Battle& battle, l2_ui_army& army, Order order) {
  const bool still_able = co_await Arrive(battle);
  if (!still_able) co_return;
  if (order.cmd == ZHENXING) co_return co_await ChangeFormation(battle, army, order.formation);
  // A target that the command did not ask for is dropped, so neither the presenter nor the action
  // sees a stray cell.
  if (InfoOf(order.cmd).aim != Aim::kTarget) order.target = GRIDXY::Invalid;
  co_await Perform(battle, army, order.cmd, order.target);
  // SUGONG only prepares the army, which keeps its turn and may be given another order.
  if (order.cmd != SUGONG) FinishTurn(battle, army);
}

}  // namespace

// The army must be one of the units in turn, compared by address. With an open move elsewhere the
// answer is false even if this army could act.
bool TakesOrders(const Battle& battle, const l2_ui_army& army) {
  return battle.in_turn && std::ranges::count(battle.in_turn->units, &army) > 0 && army.CanAct() &&
         (!battle.open_move || HasOpenMove(battle, army));
}

ArmyMenu MenuOf(const Battle& battle, const l2_ui_army& army) {
  return GetMenuV2(battle, army, /*beforemove=*/!HasOpenMove(battle, army));
}

bool IsAllowed(const Battle& battle, const l2_ui_army& army, const Order& order) {
  if (!TakesOrders(battle, army)) return false;
  // Facing is settled without the menu, so it is allowed before and after a march alike, as long
  // as the direction is a real one.
  if (order.cmd == FANGXIANG) return IsFacing(order.dir);
  const ArmyMenu menu = MenuOf(battle, army);
  const MenuEntry* entry = menu.Find(order.cmd);
  if (!entry) return false;
  // The entry being in the menu is not enough: the value that its aim asks for must be valid too.
  // Commands with other aims carry no value to check.
  switch (entry->info->aim) {
    case Aim::kDestination:
      return std::ranges::count(GetMoveRange(battle, army, army.GridXY(), /*check_stay=*/true), order.target) > 0;
    case Aim::kFormation:
      return army.Hero().CheckZhenxingAvalid(order.formation);
    case Aim::kTarget:
      return std::ranges::count(entry->cells, order.target) > 0;
    default:
      return true;
  }
}

// The check comes before any event or change, so a refused order leaves no trace. True means that
// the order was taken up, even if the marsh then stopped the command.
Task<bool> Execute(Battle& battle, l2_ui_army& army, Order order) {
  if (!IsAllowed(battle, army, order)) co_return false;
  if (order.cmd == YIDONG) {
    co_await Move(battle, army, order.target);
  } else if (order.cmd == FANGXIANG) {
    co_await Face(battle, army, order.dir);
  } else {
    co_await Act(battle, army, order);
  }
  co_return true;
}

// With no open move, or one already drawn, this returns true at once, so callers may call it
// freely before a command.
Task<bool> Arrive(Battle& battle) {
  if (!battle.open_move || battle.open_move->arrived) co_return true;
  l2_ui_army& army = *battle.open_move->army;
  const L2Tiled& tile = battle.grid.GetL2Tile(army.GridXY());
  // The flag is read before EnterCell and compared after it. A change either way, raised or
  // lowered, makes the move stand, so that CancelCommand will not take it back.
  const bool was_taken = tile.m_occput;
  battle.open_move->arrived = true;
  army.SetMoved(true);
  co_await EnterCell(battle, army);
  battle.open_move->stands = tile.m_occput != was_taken;
  // FinishTurn clears the open move, so this has to follow the last write to it.
  if (army.Hunluan()) FinishTurn(battle, army);
  co_return !army.Hunluan();
}

// With no open move there is nothing to undo. Backing out of a formation arrives first, and if the
// marsh ends the turn there, the move is already closed and the next check returns.
Task<> CancelCommand(Battle& battle, CancelledAt step) {
  if (step == CancelledAt::kFormation) co_await Arrive(battle);
  if (!battle.open_move) co_return;
  // A copy is needed because the reset below destroys the original while its cell and facing are
  // still wanted.
  const OpenMove move = *battle.open_move;
  if (move.stands || step == CancelledAt::kFormation) co_return FinishTurn(battle, *move.army);
  battle.open_move.reset();
  move.army->SetGridXY(move.from);
  move.army->SetMoved(false);
  if (step == CancelledAt::kFacing) move.army->SetDir(move.facing);
  co_await battle.show.Point(*move.army);
}

Task<> EndTurn(Battle& battle) {
  // A move still open is taken back with its facing, unless it stands. Only then are all units
  // marked, the marched one included.
  co_await CancelCommand(battle, CancelledAt::kFacing);
  for (l2_ui_army* army : battle.in_turn->units) army->SetActed(true);
}

Task<> Perform(Battle& battle, l2_ui_army& army, L2ARMYCMD cmd, GRIDXY target) {
  co_await battle.show.Tell<battle_event::CommandGiven>(&army, cmd, target);
  co_await ActionOf(battle, army, cmd, target);
}

}  // namespace quorvel
