#pragma once

#include "campaign/rules/city_graph.h"
#include "core/records/battle.h"

// Who can go to war, and what it costs. The armies of a list belong to the war record that is passed in; a scratch
// record serves for an estimate.
namespace quorvel {

inline constexpr int kLongestMarchDays = 25;
inline constexpr int kMostArmies = 10;
inline constexpr int kHateOfWar = 20;  // when a human faction takes part

// The cities on which the faction may declare war this month.
CityList GetNeighborCanAttack(const DataGroup& group);

// An army, with its march, for each officer who can reach the city in time; `assit` for an ally's help. A computer
// faction that is not defending leaves two officers at random in each city.
ArmyList CalcHeroCanWar(DataBattle& battle, const DataGroup& group, const DataCity& destcity, int max_delay_days,
                        bool assit);
// The day on which the first army still in the field arrives; 30 without any.
int FindFirstInDays2War(const ArmyList& armylist);
ArmyList CityHero2DArmy(DataBattle& battle, const DataCity& city);

// The computer's choice among those armies, best first, and the war power by which it ranks officers.
ArmyList AICalcHeroToWar(DataBattle& battle, const DataGroup& group, const DataCity& destcity, int max_delay_days,
                         int max_hero);
ArmyList AICalcHeroToWarForAllies(DataBattle& battle, const DataGroup& group, const DataCity& destcity, int max_hero);
int AICalaWP(const DataHero* hero);

// The food that a side takes along: what its armies need, as far as the faction has it.
int CalcWarFood(const DataGroup& group, const ArmyList& armies, bool attacker);
// The side pays the ally that agreed to help, if any, and hands over its food for the war.
void PayForWar(const DataBattle& battle, bool attacker);
// The city falls without a battle, and its officers are captured.
void SurrenderCity(DataBattle& battle);

}  // namespace quorvel
