#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"

namespace quorvel {

// Packaged resources lie in the folder "resources" beside the program's folder, and are named by their path there
// without its extension, as in "database/story_1".
const Path& ResourceFolder();
std::optional<Path> FindResource(std::string_view name);
std::optional<std::string> ReadResource(std::string_view name);

// The names that begin with `prefix`, sorted.
std::vector<std::string> ListResources(std::string_view prefix);

}  // namespace quorvel
