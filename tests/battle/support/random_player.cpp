/*
 * Plays a side by drawing its orders at random. GiveOrders picks one army, then ends the turn,
 * retreats or hands the army to GiveAnyOrder, which draws from the same menu that the rules offer
 * and executes the choice.
 */
#include "battle/support/random_player.h"

#include <algorithm>
#include <stdexcept>

#include "battle/ai/searches.h"
#include "battle/rules/orders.h"
#include "battle/rules/retreat.h"

namespace quorvel {
namespace {

// The nearest to the enemy of a few cells drawn from the range.
GRIDXY Destination(const Battle& battle, const l2_ui_army& army, const CellList& range, Random& random) {
  // The four draws may repeat a cell. Distances of 7, 3, 3 and 9 give the second cell; without an
  // enemy all count as 0 and the first one wins.
  const l2_ui_army* enemy = tactics::GetNearestEnemy(battle, army, /*checkattackable=*/false);
  const CellList drawn{random.Pick(range), random.Pick(range), random.Pick(range), random.Pick(range)};
  return std::ranges::min(drawn, {}, [&](GRIDXY cell) { return enemy ? Distance(cell, enemy->GridXY()) : 0; });
}

}  // namespace

Task<> RandomPlayer::GiveOrders(Battle& battle) {
  const UnitList able = RetreatCandidates(battle);
  const UnitList chosen{random_.Pick(able)};
  if (OneIn(100)) co_return co_await EndTurn(battle);
  if (OneIn(300)) {
    co_await Retreat(battle, chosen, nullptr);
    co_return;
  }
  l2_ui_army& army = *chosen.front();
  co_await GiveAnyOrder(battle, army);
  // Each step looks at the open move again, since the one before may have closed it. A move still
  // open after both gets a second order.
  if (battle.open_move && OneIn(2)) co_await Arrive(battle);
  if (battle.open_move && OneIn(5)) co_await CancelCommand(battle, static_cast<CancelledAt>(random_.Range(0, 3)));
  if (battle.open_move) co_await GiveAnyOrder(battle, army);
}

Task<> RandomPlayer::GiveAnyOrder(Battle& battle, l2_ui_army& army) {
  const ArmyMenu menu = MenuOf(battle, army);
  // With an empty menu this default stands, and the army just turns to a random side.
  Order order{.cmd = L2ARMYCMD::FANGXIANG, .dir = DIR{random_.Range(0, 4)}};
  if (!menu.entries.empty()) {
    const MenuEntry& entry = random_.Pick(menu.entries);
    order.cmd = entry.Cmd();
    order.formation = random_.Pick(army.Hero().formatlist);
    if (!entry.cells.empty()) order.target = random_.Pick(entry.cells);
  }
  if (order.cmd == L2ARMYCMD::YIDONG) {
    const CellList range = GetMoveRange(battle, army, army.GridXY(), /*check_stay=*/true);
    // No cell to move to means no order, which is not treated as a refusal.
    if (range.empty()) co_return;
    order.target = Destination(battle, army, range, random_);
  }
  const bool done = co_await Execute(battle, army, order);
  if (!done) throw std::runtime_error(EnumName(order.cmd) + " was offered and then refused");
}

}  // namespace quorvel
