#pragma once

#include "engine/base/files.h"

namespace quorvel::world {

// Checks the sources of the tables, maps, officers and stories, and writes them below `resources`/database.
// Throws `SourceError`.
void CompileWorld(const Path& content, const Path& resources);

}  // namespace quorvel::world
