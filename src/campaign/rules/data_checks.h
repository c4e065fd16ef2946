#pragma once

#include <string>
#include <vector>

#include "core/records/story.h"

// Finds broken links right after the change that broke them. Nothing is changed.
namespace quorvel {

using Findings = std::vector<std::string>;

// Logs each finding as an error.
Findings DbgDataCheck(const DataStory& story);
// Logs a warning for each road that only one of its cities lists.
Findings DBGCfgDataCheck(const DataStory& story);

}  // namespace quorvel
