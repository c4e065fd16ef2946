#pragma once

#include <string>
#include <vector>

#include "core/records/hero.h"
#include "engine/base/random.h"

// What officers gain by doing things.
namespace quorvel {

// Unlocks the skills that the experience reaches, silently.
void AddExp(DataHero& hero, int add);
// The same, but a human faction's officer may also grow an ability with each skill. Gives the lines that announce it.
[[nodiscard]] std::vector<std::string> AddExp(DataHero& hero, int add, Random& random);

void AddYongming(DataHero& hero, int add);

// The chance to learn a formation, and its roll.
float PreCalcGetFormation(const DataHero& source, float add);
bool CalcGetFormation(const DataHero& source, float add, Random& random = GameRandom());

}  // namespace quorvel
