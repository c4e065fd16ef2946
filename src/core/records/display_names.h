#pragma once

#include <string>

#include "core/records/hero.h"
#include "core/records/map.h"
#include "core/records/reference_tables.h"

// The texts that the screens show for the records' enumerations.
namespace quorvel {

// Characters who speak but are no officers. The value is also the portrait number.
enum class NPC {
  KING = 501,
  CHILD_BOY = 502,
  CHILD_GIRL = 503,
  YOUNG_MAN = 504,
  YOUNG_WOMEN = 505,
  OLD_MAN = 506,
  OLD_WOMEN = 507
};

std::string GetZhenxingTypeString(ZHENXING_TYPE type);
// The formation's name with the ground it is made for.
std::string FormationWithGround(const FormatInfo& formation);
std::string GetStateString(HEROSTATE state);
std::string GetDandangString(HERO_DANDANG post);
std::string GetTerrianName(TERRAIN terrain);
std::string GetNPCName(NPC id);
// The portrait reference.
std::string GetNPCFID(NPC id);

}  // namespace quorvel
