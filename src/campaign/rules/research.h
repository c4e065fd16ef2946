#pragma once

#include "core/records/group.h"

// How a human faction comes by technologies.
namespace quorvel {

// Whether it may research or buy the technology now.
bool isReadytoDev(const DataGroup& group, TECH_ITEM item);
// Pays for it; the months complete it.
void StartResearch(DataGroup& group, TECH_ITEM item);

}  // namespace quorvel
