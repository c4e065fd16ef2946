/*
 * Checks a battle as its events are presented and throws at the first broken rule. Every event is
 * counted and its text checked; some kinds also lead to a check of the whole field, and the end of
 * the battle to one of the outcome. The battle pointer must be set before the first event that
 * needs either.
 */
#include "battle/support/referee.h"

#include <stdexcept>

#include "engine/base/scheduler.h"

namespace quorvel {
namespace {

// A bound on events for battles that never finish: the 500000th one throws.
constexpr int kMostEvents = 500000;

// The subject is put directly before the message, which is why messages that take a name begin
// with a space or a comma.
void Require(bool holds, const char* otherwise, const std::string& subject = "") {
  if (!holds) throw std::runtime_error(subject + otherwise);
}

template <class... Events>
bool IsOneOf(const BattleEvent& event) {
  return (std::holds_alternative<Events>(event) || ...);
}

}  // namespace

Task<> Referee::Present(BattleEvent event) {
  Inspect(event);
  if (waits) co_await NextFrame();
}

void Referee::Inspect(const BattleEvent& event) {
  using namespace battle_event;
  Require(++events_ < kMostEvents, "the battle does not end");
  const auto check_text = [this](const auto& each) {
    // Decided at compile time for each kind of event, so those without a text member are passed
    // over.
    if constexpr (requires { each.text; }) CheckText(each.text);
  };
  std::visit(check_text, event);
  if (const auto* given = std::get_if<CommandGiven>(&event)) {
    ++commands[given->cmd];
    Require(given->army->OnField(), " acts after leaving the field", given->army->DebugName());
  }
  if (IsOneOf<CommandGiven, TotalsChanged, TurnBegins, BattleEnds>(event)) CheckField();
  if (IsOneOf<BattleEnds>(event)) CheckOutcome();
}

void Referee::CheckText(const BattleText& text) {
  // The set holds pointers, so keys are told apart by address, not spelling. Only the first text
  // with a given key is examined; later ones return here.
  if (!text.key || !known_keys_.insert(text.key).second) return;
  const std::string words = text.Str();
  // A brace left in the finished words means that a placeholder was not filled.
  Require(!words.empty() && words.find('{') == std::string::npos, " is missing or lacks a value", text.key);
}

void Referee::CheckField() const {
  const l2_battle_map& grid = battle->grid;
  for (const l2_ui_army* army : battle->Units()) {
    const std::string& name = army->Name();
    Require(army->OnField(), " is gone but still listed", name);
    Require(grid.GetArmy(army->GridXY()) == army, " is not on its cell", name);
    Require(grid.GetTerrian(army->GridXY()) != TERRAIN::NONE, " stands on a cliff", name);
    Require(army->Shibing() > 0 && army->Shibing() <= DataHero::ShibingMax, " has soldiers out of range", name);
    Require(army->Shangbing() >= 0 && army->Qili() >= 0, " has a negative figure", name);
    // Works both ways: an army in disorder must have no formation, and one in order must have one.
    Require(army->Hunluan() == (army->Zhenxing() == FormatInfo::FORMAT_NONE), " has the wrong formation", name);
  }
  // The loop has shown that each listed army holds its own cell. Equal totals then rule out
  // strays: 5 listed armies and 6 occupied cells mean that one cell holds an army in no list.
  const size_t listed = battle->UnitsOfSide(true).size() + battle->UnitsOfSide(false).size();
  const size_t occupied = grid.GetGrids([](const L2Tiled& tile) { return tile.m_army != nullptr; }).size();
  Require(listed == battle->Units().size() && occupied == listed, "the grid and the lists of units disagree");
  const auto burning_water = [](const L2Tiled& tile) {
    return tile.m_fired && (tile.m_terrian == TERRAIN::SHUI || tile.m_terrian == TERRAIN::ZHAO);
  };
  Require(grid.GetGrids(burning_water).empty(), "a fire burns on water");
}

void Referee::CheckOutcome() const {
  for (const Force* force : {&battle->attacker, &battle->attacker_ally, &battle->defender, &battle->defender_ally}) {
    // Goes through the war's records, not the units on the field, so armies that have already left
    // are checked too.
    for (const DataArmy* army : *force->records) {
      const DataHero& hero = *army->m_hero;
      Require(hero.CheckZhenxingAvalid(hero.format), " leaves without his formation", hero.Name());
      Require(!(army->m_underarrest && hero.Dead()), " is both dead and captured", hero.Name());
      Require(!force->ally || !(army->m_underarrest || hero.Dead()), ", an ally, does not get home", hero.Name());
    }
  }
}

}  // namespace quorvel
