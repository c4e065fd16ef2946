#pragma once

#include <optional>
#include <vector>

#include "core/records/story.h"

// Questions about the roads between cities.
namespace quorvel {

using CityList = std::vector<DataCity*>;

bool isNbs(const DataCity& a, const DataCity& b);

// A shortest way through the land of the start city's faction, without the start and with the end, which may be
// anybody's. Empty when both are the same; nothing when there is no way.
std::optional<CityList> FindWay(const DataCity& start, const DataCity& end);

// The foreign cities that border the faction, or the given land, each once in the order met.
CityList GetNeighborEmemyCities(const DataGroup& group, bool bExcludeJiemeng, bool bIncludeEmptyCity);
CityList GetNeighborEmemyCities(const DataGroup& group, const CityList& land, bool bExcludeJiemeng,
                                bool bIncludeEmptyCity);
std::vector<DataGroup*> GetNeighborGroup(const DataGroup& group);

// The border cities that are not an ally's: those that leave the shortest border first, then the weakest.
CityList GetBestGeoNeighborCityToGet(const DataGroup& group);

}  // namespace quorvel
