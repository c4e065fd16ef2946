#pragma once

#include <optional>

#include "campaign/rules/city_graph.h"

// What the passing months and seasons do to cities and factions.
namespace quorvel {

// Only a human faction's discontented city ever riots.
bool RollRiot(const DataCity& city);
void SufferRiot(DataCity& city);

// The seasonal drift of one city, and what of it is worth telling.
struct CityDrift {
  DataCity* refuge = nullptr;  // where its emigrants went
  int emigrants = 0;
  bool grew = false;
};
CityDrift DriftCity(DataCity& city);

// The cities whose governor is not the lord, shuffled, and whether such a governor breaks away now.
CityList BreakAwayCandidates(const DataStory& story);
bool WantsIndependence(const DataCity& city);

// One month of research; gives the technology that it completes.
std::optional<TECH_ITEM> AdvanceResearch(DataGroup& group);
// An idle computer faction takes up the first technology it can afford.
void AIChooseResearch(DataGroup& group);

// The owner feeds the city's soldiers for a month; gives what they need.
int FeedSoldiers(const DataCity& city);
// Opens the markets again, and lets the factions without food go hungry.
void UpdateGroupMonth(DataStory& story);
void UpdatePay(DataStory& story);

}  // namespace quorvel
