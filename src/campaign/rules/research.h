#pragma once

#include "core/records/group.h"

// How a human faction comes by technologies.
namespace quorvel {

enum class TechObstacle { None, Owned, Prerequisite, Fame, OtherResearch, Gold };

// The first thing that keeps it from researching or buying the technology now.
TechObstacle ObstacleTo(const DataGroup& group, TECH_ITEM item);
inline bool isReadytoDev(const DataGroup& group, TECH_ITEM item) {
  return ObstacleTo(group, item) == TechObstacle::None;
}
// Pays for it; the months complete it.
void StartResearch(DataGroup& group, TECH_ITEM item);

}  // namespace quorvel
