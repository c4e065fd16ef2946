#pragma once

#include "core/records/hero.h"
#include "core/records/reference_tables.h"
#include "engine/base/random.h"

// Inventing and keeping the player's own officers.
namespace quorvel {

// How many values each trait of character can take, counted from 0.
inline constexpr int kLifeClasses = 8, kKindClasses = 4, kYiqiClasses = 16, kYexinClasses = 16, kLenjingClasses = 8,
                     kYongmengClasses = 16;
inline constexpr int kCustomFormations = 2;

// An officer with everything drawn at random.
DataHero InventOfficer(int id, const DataFix& tables, Random& random);
// Draws the four abilities anew.
void Gen4Value(DataHero& hero, Random& random);
// He knows just these formations, and uses the last.
void TeachFormations(DataHero& hero, const std::vector<int>& formations);
// Up to `count` different entries, in the order drawn.
std::vector<int> DrawDifferent(std::vector<int> list, std::size_t count, Random& random);

// Both write the custom officers' file, and leave the store as it was when that fails. Pointers to the store's
// officers do not survive either.
[[nodiscard]] bool StoreCustomOfficer(const DataHero& hero);
[[nodiscard]] bool DeleteCustomOfficer(int id);

}  // namespace quorvel
