#pragma once

#include "core/records/story.h"

// What comes of the errands that only a human faction gives its officers.
namespace quorvel {

// What a search that finds no officer may turn up.
struct SearchFind {
  enum class Kind { Nothing, Gold, Food };

  Kind kind = Kind::Nothing;
  int amount = 0;
};
// Also adds the find to his faction's stores.
SearchFind SearchForGoods(DataHero& searcher);

enum class InspectionEvent { Thief, Wife, BegFood, BegGold };
inline constexpr int kAlmsFood = 1000;
inline constexpr int kAlmsGold = 200;

// Only a faction that can afford the alms meets the beggars.
InspectionEvent DrawInspectionEvent(const DataGroup& group);
// The men of a band of thieves that he talks round.
int DrawConvincedThieves(const DataHero& inspector);
// Moves his city's support and his faction's fame by the same amount.
void ChangeGoodwill(DataHero& hero, int change);

// He drills every army of his city.
void Xunlian(const DataHero& trainer);

// He leaves his faction. Gives the faction that takes him in, or null when he stays in the city, unaffiliated.
DataGroup* Liufang(DataHero& hero);

}  // namespace quorvel
