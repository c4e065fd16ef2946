/*
 * Answers questions about cities by following their road links: ways through a faction's land, its
 * foreign border and the best city to take next. The border search with an explicit list of cities
 * carries the rest, because it can also be asked about land that the faction does not hold yet.
 * Nothing here changes a city or a faction.
 */
#include "campaign/rules/city_graph.h"

#include <unordered_map>

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

template <class Record>
void AddOnce(std::vector<Record*>& list, Record* record) {
  if (std::ranges::find(list, record) == list.end()) list.push_back(record);
}

// Ownerless cities count only on request. When allies are excluded, a positive `jmm` marks an
// ally, and a missing relation is logged and treated as not foreign.
bool IsForeign(const DataGroup& group, const DataCity& city, bool exclude_allies, bool include_empty) {
  if (city.m_groupid == group.id) return false;
  if (city.m_groupid == DataGroup::ID_INVALID) return include_empty;
  if (!exclude_allies) return true;
  const DataRelation* relation = group.story->GetRelation(group.id, city.m_groupid);
  if (!relation) LogError("unexpected gr");
  return relation && relation->jmm <= 0;
}

}  // namespace

bool isNbs(const DataCity& a, const DataCity& b) { return std::ranges::count(a.m_citylink, &b) > 0; }

std::optional<CityList> FindWay(const DataCity& start, const DataCity& end) {
  if (&start == &end) return CityList();
  // Every step costs the same, so the best-first order is the order in which the cities are found.
  struct Step {
    DataCity* city;
    size_t from;
  };
  // The first entry stands for the start and holds no city; `from` is the index of the step
  // before.
  std::vector<Step> found = {{nullptr, 0}};
  for (size_t next = 0; next < found.size(); ++next) {
    for (DataCity* city : (next == 0 ? start : *found[next].city).m_citylink) {
      // Tested before ownership, so the end may lie in foreign land while the cities in between
      // may not.
      if (city == &end) {
        CityList way = {city};
        // Walks back to entry 0. On a road S, A, B, E the way grows from E to B, E and then to A,
        // B, E.
        for (size_t step = next; step != 0; step = found[step].from) way.insert(way.begin(), found[step].city);
        return way;
      }
      // The start needs its own test because its entry holds null.
      const bool known = city == &start || std::ranges::count(found, city, &Step::city) > 0;
      if (!known && city->m_groupid == start.m_groupid) found.push_back({city, next});
    }
  }
  return std::nullopt;
}

CityList GetNeighborEmemyCities(const DataGroup& group, bool bExcludeJiemeng, bool bIncludeEmptyCity) {
  return GetNeighborEmemyCities(group, group.GetCities(), bExcludeJiemeng, bIncludeEmptyCity);
}

CityList GetNeighborEmemyCities(const DataGroup& group, const CityList& land, bool bExcludeJiemeng,
                                bool bIncludeEmptyCity) {
  CityList border;
  for (const DataCity* own : land) {
    for (DataCity* city : own->m_citylink) {
      if (IsForeign(group, *city, bExcludeJiemeng, bIncludeEmptyCity)) AddOnce(border, city);
    }
  }
  return border;
}

std::vector<DataGroup*> GetNeighborGroup(const DataGroup& group) {
  std::vector<DataGroup*> neighbours;
  // Allies count as neighbours here; ownerless cities do not.
  for (const DataCity* city : GetNeighborEmemyCities(group, false, false)) {
    if (city->m_group) AddOnce(neighbours, city->m_group);
  }
  return neighbours;
}

CityList GetBestGeoNeighborCityToGet(const DataGroup& group) {
  CityList land = group.GetCities();
  CityList border = GetNeighborEmemyCities(group, land, true, true);
  std::unordered_map<const DataCity*, std::pair<size_t, int>> cost;
  for (DataCity* city : border) {
    // Adds the city to the land on trial and measures the border that would result. The city
    // itself is still counted as foreign, but this adds one to every candidate and does not affect
    // the order.
    land.push_back(city);
    cost[city] = {GetNeighborEmemyCities(group, land, true, true).size(), city->GetShibing(false)};
    land.pop_back();
  }
  // Pairs compare border first, then soldiers: (3, 4000) comes before (3, 9000), and both before
  // (4, 0).
  std::ranges::stable_sort(border, {}, [&](const DataCity* city) { return cost.at(city); });
  return border;
}

}  // namespace quorvel
