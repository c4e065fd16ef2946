#include "world/houses.h"

#include "world/tables.h"

namespace quorvel::world {
namespace {

constexpr int kLargestFactionId = 127;
// Affinities stay within half of their cycle of 150, where the distance between two is their plain difference.
constexpr int kLowestAffinity = 30;
constexpr int kHighestAffinity = 105;

}  // namespace

Houses ReadHouses(const Path& path) {
  Houses houses;
  for (const SourceRow& row : ReadSourceTable(path)) {
    const House house{row.Text("house"), row.Number("id", 1, kLargestFactionId), row.line.Color(row.Text("color")),
                      row.Number("affinity", kLowestAffinity, kHighestAffinity),
                      row.Cell("formation").empty() ? 0 : row.Number("formation", 1, kLastFormation)};
    for (const auto& [key, other] : houses) {
      row.line.Require(key != house.key && other.id != house.id && other.color != house.color,
                       "the name, id or colour is that of " + key);
    }
    houses[house.key] = house;
  }
  return houses;
}

}  // namespace quorvel::world
