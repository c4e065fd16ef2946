#pragma once

#include <set>
#include <string>
#include <vector>

#include "sources/source_file.h"

namespace quorvel {

// Fails at the line of `list` that names a path missing from `made`. A word such as "tree_[0..3,big]" names several.
void RequirePaths(const std::vector<SourceLine>& list, const std::set<std::string>& made);

}  // namespace quorvel
