#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/named_enum.h"
#include "core/records/stored_fields.h"
#include "engine/base/ordered_map.h"

namespace quorvel {

QUORVEL_NAMED_ENUM(TERRAIN, NONE = 0, PING = 1, DAOLU = 2, SEN = 3, SHAN = 4, SHUI = 5, ZHAO = 6, CHENG = 7, GUAN = 8,
                   INVALID = 255);
inline constexpr int kTerrainKinds = 9;

struct DataMapTile {
  // On a battle map, 0 to 5 is an entry for armies from the neighbour with that index; above that, a defence point.
  static constexpr int kEntryPoints = 6;
  static constexpr int kNoPoint = 255;

  TERRAIN terrain = TERRAIN::NONE;
  int attr = 0;
};

// The campaign map or one battle map.
struct MapData {
  int width = 0;
  int height = 0;
  float scale_min = 1.0f;
  std::string data;                          // Base64 of the tile bytes, top row first
  OrderedMap<int, std::string> texturedata;  // season 0..3 to a "res:N" picture
  QUORVEL_STORED_FIELDS(MapData, STORED(width), STORED(height), STORED(scale_min), STORED_OR_NULL(data),
                        STORED_OR_NULL(texturedata));

  // Decoded when a story is activated; row by row, with y = 0 at the bottom.
  std::vector<DataMapTile> tiles;

  DataMapTile& Tile(int x, int y) { return tiles[static_cast<size_t>(y) * width + x]; }
  const DataMapTile& Tile(int x, int y) const { return tiles[static_cast<size_t>(y) * width + x]; }
  std::string ToString() const;
};

// The maps of a story.
struct DataMap {
  int version = 0;
  std::optional<MapData> l1map;     // present in every activated story
  OrderedMap<int, MapData> l2maps;  // by city id
  QUORVEL_STORED_FIELDS(DataMap, STORED(version), STORED(l1map), STORED_OR_NULL(l2maps));
};

}  // namespace quorvel
