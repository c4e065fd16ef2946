/*
 * Runs a battle from the opening to the result. RunBattle loops over three steps: the faction in
 * turn gives orders, FindEnd looks for a decision, and PassTurn moves on once no army of that
 * faction can act. The queue holds the factions still to come today, and finding it empty is what
 * brings the night. BeginTurn sets battle.in_turn, which the other steps rely on, and Conclude
 * clears it.
 */
#include "battle/rules/turns.h"

#include <algorithm>

#include "battle/rules/day.h"
#include "battle/rules/deployment.h"
#include "battle/rules/orders.h"

namespace quorvel {
namespace {

using TurnQueue = std::deque<Force*>;

// The main forces are queued even without armies, an ally only if it has some. This is decided
// once a day, so an ally that loses its last army later still gets a turn, which passes at once.
TurnQueue CollectQue(Battle& battle) {
  TurnQueue queue;
  for (Force* force : battle.Forces()) {
    if (!force->ally || !force->units.empty()) queue.push_back(force);
  }
  return queue;
}

const char* TurnBanner(const Force& force) {
  if (force.ally) return force.attacker ? "TIPS_ATTACKER_ALLY_TURN" : "TIPS_DEFENDER_ALLY_TURN";
  return force.attacker ? "TIPS_ATTACKER_TURN" : "TIPS_DEFENDER_TURN";
}

// A player's view goes to his first army before the banner, so that it stands still by the time his taps count.
Task<> BeginTurn(Battle& battle, TurnQueue& queue, bool new_day) {
  // The queue must not be empty here. RunBattle and PassTurn fill it by CollectQue beforehand.
  battle.in_turn = queue.front();
  queue.pop_front();
  const Force& force = *battle.in_turn;
  co_await battle.show.Tell<battle_event::TurnBegins>(force.group, new_day);
  const auto first = std::ranges::find_if(force.units, &l2_ui_army::CanAct);
  // A human faction may have no army able to act, and then there is nothing to look at.
  if (force.IsHuman() && first != force.units.end()) co_await battle.show.PointAndFocus(**first);
  co_await battle.show.Line(2, TurnBanner(force));
}

Task<> ShowArmyInField(Battle& battle) {
  co_await battle.show.Tell<battle_event::DayChanged>();
  co_await UpdateWeather(battle, WEATHER::NONE);
  co_await battle.show.Totals();
  co_await battle.show.Tell<battle_event::GameTip>();
  co_await battle.show.Pause(2);
  const BattleText title = MakeText("TIPS_BATTLE_OF_CITY", battle.war.m_defend_city->Name());
  // Goes by the main attacker alone: a human defender or ally facing a computer attacker hears
  // BATTLE_2.
  const BGM music = battle.attacker.IsHuman() ? BGM::BATTLE_1 : BGM::BATTLE_2;
  co_await battle.show.Tell<battle_event::Opening>(title, music, 3.0f);
  co_await SetDefenderArmyPosition(battle);
  co_await SetArmyPositionInit(battle);
  co_await SetAttackerBase(battle);
  co_await battle.show.Pause(2);
}

// Lets the faction in turn act, if it can: a player once, the computer with all its armies. The view went to the
// player's first army when his turn began.
Task<> AskForOrders(Battle& battle) {
  const Force& force = *battle.in_turn;
  // Asks nothing of a faction that cannot act; RunBattle then passes the turn on.
  if (std::ranges::none_of(force.units, &l2_ui_army::CanAct)) co_return;
  if (force.IsHuman()) co_await battle.show.Line(1, "TIPS_PLEASE_ORDER", force.Lord());
  co_await force.commander->GiveOrders(battle);
  // Runs after finished orders as well, so CancelCommand has to cope with nothing being left to
  // cancel.
  co_await CancelCommand(battle, CancelledAt::kFacing);
  co_await battle.show.Totals();
}

void RestoreGroupMoveFlag(const UnitList& armies) {
  for (l2_ui_army* army : armies) {
    army->SetActed(false);
    army->SetMoved(false);
    army->Buzhen = false;
  }
}

// Gives the turn to the next faction, over the night if need be; unless the night's fire decides the battle.
Task<std::optional<BattleEnd>> PassTurn(Battle& battle, TurnQueue& queue) {
  // With attacker and defender queued, the first turn leaves one entry and the second none, so the
  // pass after the second starts a new day.
  const bool new_day = queue.empty();
  if (new_day) {
    RestoreGroupMoveFlag(battle.Units());
    co_await OnOneDay(battle);
    // The night may have used up the last day or the last food, or burned an army away: no one plays on after it.
    if (const std::optional<BattleEnd> end = FindEnd(battle)) co_return end;
    // Refilled only once the night has decided nothing, and before BeginTurn takes the first
    // entry.
    queue = CollectQue(battle);
    co_await SetArmyPositionInit(battle);
    co_await battle.show.Pause(1);
  } else {
    // The acted and moved flags are not reset here; that waits for the new day.
    for (l2_ui_army* army : battle.in_turn->units) army->SetGray(false);
  }
  co_await BeginTurn(battle, queue, new_day);
  co_await battle.show.Pause(2);
  co_return std::nullopt;
}

// The three endings by destruction have no text of their own, so for them only the verdict
// follows.
Task<> TellReason(Battle& battle, BattleEnd reason) {
  const DataHero* attacker = battle.attacker.Lord();
  const DataHero* defender = battle.defender.Lord();
  const std::string city = battle.war.m_defend_city->ToColorStr();
  Narrator& show = battle.show;
  if (reason == BattleEnd::OUT_OF_DAYS) co_await show.Announce(3, "TIPS_OUT_OF_30DAYS", attacker);
  if (reason == BattleEnd::CASTLE_TAKEN) co_await show.Announce(3, "TIPS_ALL_CASTLE_OCCUPT", attacker, city);
  if (reason == BattleEnd::ATTACKER_STARVED) co_await show.Announce(3, "TIPS_ATTACKER_OUT_OF_FOOD", attacker, city);
  if (reason == BattleEnd::DEFENDER_STARVED) co_await show.Announce(3, "TIPS_DEFENDER_OUT_OF_FOOD", defender);
  if (reason == BattleEnd::CAMP_TAKEN) co_await show.Announce(3, "TIPS_ATTACKER_CAMP_BE_OCCUPT", attacker, defender);
}

Task<> Conclude(Battle& battle, BattleEnd reason) {
  using enum BattleEnd;
  // Seen from the attacker's side: running out of days or both sides being destroyed counts as his
  // loss.
  const bool won = reason == DEFENDER_DESTROYED || reason == CASTLE_TAKEN || reason == DEFENDER_STARVED;
  // A human ally of the attacker counts only if the main defender is not human as well.
  const bool player_attacks =
      battle.attacker.IsHuman() || (battle.attacker_ally.IsHuman() && !battle.defender.IsHuman());
  battle.war.m_win = won;
  battle.war.m_end = reason;
  // The scene offers its minimap only while a human faction is in turn, so this ends that too.
  battle.in_turn = nullptr;
  battle.EndConfusion();
  co_await TellReason(battle, reason);
  const char* verdict = won ? "TIPS_SB_WIN" : "TIPS_SB_LOSE";
  co_await battle.show.BriefBox(verdict, battle.attacker.Lord());
  // The last value is success for the player. If a human defender is destroyed, won is true and
  // player_attacks false, so he is shown a defeat.
  co_await battle.show.Tell<battle_event::BattleEnds>(reason, won, won == player_attacks);
}

}  // namespace

Task<BattleEnd> RunBattle(Battle& battle) {
  co_await ShowArmyInField(battle);
  TurnQueue queue = CollectQue(battle);
  co_await BeginTurn(battle, queue, /*new_day=*/false);
  if (battle.in_turn->IsHuman()) co_await battle.show.Pause(1);
  co_await battle.show.Tell<battle_event::FightingBegins>();
  std::optional<BattleEnd> end;
  // A human gives one command per round and the end is looked for after each, so a single order
  // can decide the battle in the middle of a turn.
  while (!end) {
    co_await AskForOrders(battle);
    end = FindEnd(battle);
    if (!end && IsGroupTurnEnd(*battle.in_turn)) end = co_await PassTurn(battle, queue);
  }
  co_await Conclude(battle, *end);
  co_return *end;
}

// The order of the tests is their precedence. If the last day runs out just as the castles are
// taken, the answer is OUT_OF_DAYS, which the attacker loses. Only the main forces' armies keep a
// side standing, not those of allies.
std::optional<BattleEnd> FindEnd(const Battle& battle) {
  const bool attacker_stands = !battle.attacker.units.empty();
  const bool defender_stands = !battle.defender.units.empty();
  const auto taken = [&](GRIDXY cell) { return battle.grid.GetL2Tile(cell).m_occput; };
  const l2_ui_army* in_camp = battle.grid.GetArmy(battle.m_attackerbase_pos);
  if (defender_stands && !attacker_stands) return BattleEnd::ATTACKER_DESTROYED;
  if (attacker_stands && !defender_stands) return BattleEnd::DEFENDER_DESTROYED;
  if (battle.war.m_remaintime <= 0) return BattleEnd::OUT_OF_DAYS;
  // True for an empty list too, so the grid must have at least one main city cell for this to mean
  // anything.
  if (std::ranges::all_of(battle.grid.GetMainL2CityList(), taken)) return BattleEnd::CASTLE_TAKEN;
  if (battle.war.m_groupa_bingliang <= 0) return BattleEnd::ATTACKER_STARVED;
  if (battle.war.m_groupb_bingliang <= 0) return BattleEnd::DEFENDER_STARVED;
  if (in_camp && !in_camp->isAttacker()) return BattleEnd::CAMP_TAKEN;
  // One side alone being gone was answered at the top, so here both are.
  if (!attacker_stands) return BattleEnd::BOTH_DESTROYED;
  return std::nullopt;
}

// Also true for a force without armies.
bool IsGroupTurnEnd(const Force& force) { return std::ranges::none_of(force.units, &l2_ui_army::CanAct); }

}  // namespace quorvel
