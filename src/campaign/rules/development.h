#pragma once

#include <array>

#include "core/records/story.h"

// How cities grow.
namespace quorvel {

inline constexpr int kDevelopmentPrice = 100;  // gold for each city

// The points that a field grows by one development under this officer.
int CalcShangyeGrow(const DataHero& hero);
int CalcNongyeGrow(const DataHero& hero);
int CalcZhishuiGrow(const DataHero& hero);
int CalcChengfangGrow(const DataHero& hero);
// The public support that gold buys in his city.
int CalcMinzhongGrow(const DataHero& hero, int jin);
// What the difficulty multiplies a computer faction's development by.
float DiffCoe(const DataStory& story);

// One of a city's four fields, with the post that develops it.
struct DevelopmentField {
  DataHero* CityDev::*post;
  int DataCity::*value;
  int (*cap)(const DataCity&);
  int (DataHero::*ability)() const;
  int (*growth)(const DataHero&);

  int Room(const DataCity& city) const { return std::max(0, cap(city) - std::max(city.*value, -cap(city))); }
};
// Commerce, farming, flood control, walls.
extern const std::array<DevelopmentField, 4> kDevelopmentFields;

bool isDevFull(const DataCity& city);
// The best officer for each field that can still grow; nobody gets two posts.
CityDev CalcBestCityDev(const DataCity& city);
// Replaces all four posts, keeping every officer's `dandang` right.
void AssignCityDev(DataCity& city, CityDev posts);

// In the order of `kDevelopmentFields`.
using DevelopmentGains = std::array<int, 4>;
// A human faction's development: posts the best officers and grows their fields, a quarter more for each full one.
DevelopmentGains Kaifa(DataCity& city);

}  // namespace quorvel
