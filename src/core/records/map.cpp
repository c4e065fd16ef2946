/*
 * Describes a map by its size and encoded data length.
 */
#include "core/records/map.h"

#include "engine/base/format.h"

namespace quorvel {

std::string MapData::ToString() const { return Format("w={0},h={1},datalen={2}", width, height, data.size()); }

}  // namespace quorvel
