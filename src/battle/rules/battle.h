#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "battle/rules/commander.h"
#include "battle/rules/narrator.h"
#include "core/records/story.h"
#include "core/records/tuning.h"
#include "engine/base/random.h"

namespace quorvel {

enum class ARMY_FILTER { ALLY = 0, ENEMY = 1, ALL = 2 };

// One of the up to four factions of a battle.
struct Force {
  const ArmyList* records = nullptr;
  bool attacker = false;
  bool ally = false;
  DataGroup* group = nullptr;  // null for an ally that is not there
  Commander* commander = nullptr;
  UnitList units;  // on the field

  bool IsHuman() const { return group && group->isplayer; }
  const DataHero* Lord() const { return group ? group->m_master : nullptr; }
};

// A player's move that the rest of his command has yet to make final.
struct OpenMove {
  l2_ui_army* army;
  GRIDXY from;
  DIR facing;
  bool arrived = false;  // the cell's consequences have been drawn
  bool stands = false;   // they changed a flag, so there is no way back
};

// The whole state of one battle; `RunBattle` (turns.h) plays it. It changes the war record and its officers in place.
class Battle {
 public:
  using CommanderOf = std::function<Commander&(const DataGroup&)>;

  // Sets the days that remain and loads the grid; no army is on it yet. The war must be linked. What is passed by
  // reference, and the commanders, must outlive the battle.
  Battle(DataStory& story, DataBattle& war, DataCfg tuning, Random& random, Presenter& presenter,
         const CommanderOf& commander_of);
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  DataStory& story;
  DataBattle& war;
  DataCfg cfg;
  Random& random;
  Narrator show;
  l2_battle_map grid;

  Force attacker, attacker_ally, defender, defender_ally;
  Force* in_turn = nullptr;
  GRIDXY m_attackerbase_pos;  // the attacker's camp, if he has one
  std::optional<OpenMove> open_move;
  std::vector<L2ARMYCMD> barred;  // commands that no menu offers

  // In the order of their turns.
  std::array<Force*, 4> Forces() { return {&defender, &defender_ally, &attacker, &attacker_ally}; }
  Force& ForceOf(const l2_ui_army& army);

  // The units on the field: all in the order they came, or one side's with its ally's last.
  const UnitList& Units() const { return m_army; }
  UnitList UnitsOfSide(bool attacking) const;
  l2_ui_army* GetArmy(int armyid) const;
  // In the order of the grid's range. The source itself only comes with `includeMyself`.
  UnitList GetArmyInRange(const l2_ui_army& source, int range, ARMY_FILTER filter, bool includeMyself = false) const;

  bool isAttackerBase(GRIDXY xy) const { return m_attackerbase_pos != GRIDXY::Invalid && xy == m_attackerbase_pos; }
  // A castle, a pass or the camp: where an army rests.
  bool IsShelter(GRIDXY xy) const { return grid.IsFortified(xy) || isAttackerBase(xy); }
  bool Raining() const { return war.m_weather == WEATHER::RAIN || war.m_weather == WEATHER::HEAVYRAIN; }
  bool Dry() const { return war.m_weather == WEATHER::FINE || war.m_weather == WEATHER::CLOUD; }
  bool Roll(float chance) const { return random.Value() < chance; }

  // Makes the unit of a record, with full stamina and the qili that its training gives, on no cell yet.
  l2_ui_army& InitArmy(DataArmy& record);
  // Takes it off the lists. It stays readable as long as the battle lives.
  void DoRemoveArmy(l2_ui_army& army);
  // Every confused officer, on the field or not, gets his formation back.
  void EndConfusion();

 private:
  std::deque<l2_ui_army> all_units_;
  UnitList m_army;
};

}  // namespace quorvel
