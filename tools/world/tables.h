#pragma once

#include "core/records/reference_tables.h"
#include "core/records/tuning.h"
#include "world/houses.h"

namespace quorvel::world {

// The water formation, which the battle knows by its id.
inline constexpr int kLastFormation = 12;

// The formations, terrain tables, skills, offices and palette.
DataFix CompileTables(const Path& folder, const TextTable& descriptions, const Houses& houses);

// The default tuning values with the weight sets of the given table.
DataCfg CompileTuning(const Path& weights);

}  // namespace quorvel::world
