#pragma once

#include "campaign/rules/city_graph.h"

// A computer faction's care for its cities and officers. A task that fails is over for the month.
namespace quorvel {

// Develops the most endangered cities, or plunders one.
bool AIChengshiFazhan(DataGroup& group);
void Kaifa_ai(const CityList& cities);

// What the officer task did that the player may get to see.
struct Headhunt {
  bool acted = false;
  DataHero* won = nullptr;   // the officer who was recruited
  DataCity* from = nullptr;  // where he came from
  bool from_human = false;
};
// Recruits, rewards, searches and fills the offices.
Headhunt AIRencaiFazhan(DataGroup& group);

}  // namespace quorvel
