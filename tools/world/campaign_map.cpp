/*
 * Checks the campaign map against the list of cities and returns it for storing. Cities and castle
 * cells are first matched in both directions, then roads are followed from each city and compared
 * with its links. The matching comes first because the road check takes the cities' places for
 * granted.
 */
#include "world/campaign_map.h"

#include "world/terrain_grid.h"

namespace quorvel::world {
namespace {

Cell PlaceOf(const City& city) { return {city.record.px, city.record.py}; }

void CheckRoadsFrom(const City& city, const Cities& cities, const TerrainGrid& grid) {
  // Other cities block the walk, so a road from A through B to C joins A to B but not to C.
  const auto road =
      grid.Steps({PlaceOf(city)}, [&](Cell cell) { return grid.IsRoad(cell) && grid.At(cell) != TERRAIN::CHENG; });
  for (const City& other : cities.all()) {
    if (&other == &city) continue;
    // The walk does not enter the other city's own cell, so a road counts as arriving when it
    // touches one of the four sides.
    const auto [x, y] = PlaceOf(other);
    const bool joined = road.contains({x - 1, y}) || road.contains({x + 1, y}) || road.contains({x, y - 1}) ||
                        road.contains({x, y + 1});
    const bool linked = Holds(city.record.nbs, other.record.id);
    city.line.Require(joined || !linked, "the map has no road to " + other.key);
    city.line.Require(linked || !joined, "the map has a road to " + other.key + ", which is not linked");
  }
}

}  // namespace

MapData CompileCampaignMap(const Path& path, const Cities& cities) {
  const TerrainGrid grid(path);
  for (const City& city : cities.all()) {
    city.line.Require(grid.At(PlaceOf(city)) == TERRAIN::CHENG, "the map shows no city at this place");
  }
  for (const Cell cell : grid.Cells()) {
    if (grid.At(cell) != TERRAIN::CHENG) continue;
    // A count of zero is a castle without a city; two means that cities share a place.
    grid.Require(std::ranges::count(cities.all(), cell, PlaceOf) == 1, cell, "exactly one city must lie here");
  }
  for (const City& city : cities.all()) CheckRoadsFrom(city, cities, grid);
  return grid.Stored();
}

}  // namespace quorvel::world
