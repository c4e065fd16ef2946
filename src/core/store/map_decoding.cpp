/*
 * Turns encoded map data into tiles and sees to it that each city of a story has a battle map.
 * linkMap takes the story's own maps or the shared ones, has DecodeMaps build the tiles, and then
 * fills the gaps with generated open ground. The generated map is encoded and sent through the
 * same decoder as stored data.
 */
#include "core/store/map_decoding.h"

#include <algorithm>
#include <cstdint>

#include "core/records/grid_xy.h"
#include "core/storage/encoding.h"
#include "core/store/story_checks.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

enum class MapKind { kCampaign, kBattle };

// The campaign map has one plane that is both terrain and attribute; a battle map has one of each.
void DecodeTiles(MapData& map, MapKind kind, const std::string& name) {
  // Existing tiles mark a map as decoded, so repeated calls do nothing. A map without a size stays
  // without tiles, and linkMap then replaces it if it belongs to a city.
  if (!map.tiles.empty() || map.width < 1 || map.height < 1) return;
  const size_t plane = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
  // In a battle map the attributes follow the whole terrain plane: at 17 by 17 they start at byte
  // 289 and 578 bytes are needed. With offset 0 both values come from the same byte.
  const size_t attr_offset = kind == MapKind::kBattle ? plane : 0;
  // Unreadable data becomes an empty string and so fails the length check below.
  const std::string bytes = DecodeDataUri(map.data, "").value_or("");
  if (bytes.size() < attr_offset + plane) throw StoryFault(Format("{0} is short: {1}", name, map.ToString()));
  map.tiles.resize(plane);
  size_t index = 0;
  // The data starts with the row of the highest y. In a map 3 wide and 2 high, byte 0 belongs to
  // (0, 1) and byte 3 to (0, 0).
  for (int y = map.height - 1; y >= 0; --y) {
    for (int x = 0; x < map.width; ++x, ++index) {
      // Without the cast, bytes above 127 would turn negative where char is signed.
      const int terrain = static_cast<uint8_t>(bytes[index]);
      const bool unknown = kind == MapKind::kBattle && terrain >= kTerrainKinds;
      map.Tile(x, y) = {unknown ? TERRAIN::NONE : TERRAIN{terrain}, static_cast<uint8_t>(bytes[attr_offset + index])};
    }
  }
}

// Open ground: a castle in the middle, two rings of defence points, and six entries along the edge.
MapData PlainBattleMap() {
  constexpr int kSize = 17;
  constexpr int kMiddle = kSize / 2;
  constexpr int kCastlePoint = 10;
  constexpr int kEntrySize = 3;
  constexpr int kFar = kSize - kEntrySize;
  constexpr GRIDXY kEntries[DataMapTile::kEntryPoints] = {{3, 0}, {11, 0}, {kFar, 7}, {11, kFar}, {3, kFar}, {0, 7}};
  constexpr size_t kCells = size_t{kSize} * kSize;
  std::string terrain(kCells, static_cast<char>(TERRAIN::PING));
  std::string points(kCells, static_cast<char>(DataMapTile::kNoPoint));
  const auto mark = [&](GRIDXY corner, int side, int point) {
    for (int y = corner.y; y < corner.y + side; ++y) {
      std::fill_n(points.begin() + std::ptrdiff_t{y} * kSize + corner.x, side, static_cast<char>(point));
    }
  };
  // The larger squares go first and the smaller ones overwrite their middle: 5 by 5 cells get 8,
  // then 3 by 3 get 9, and the centre keeps 10.
  for (int ring : {2, 1, 0}) mark({kMiddle - ring, kMiddle - ring}, 2 * ring + 1, kCastlePoint - ring);
  for (int entry = 0; entry < DataMapTile::kEntryPoints; ++entry) mark(kEntries[entry], kEntrySize, entry);
  terrain[kMiddle * kSize + kMiddle] = static_cast<char>(TERRAIN::CHENG);

  MapData map{.width = kSize, .height = kSize, .data = Base64encode(terrain + points)};
  DecodeTiles(map, MapKind::kBattle, "the plain battle map");
  return map;
}

}  // namespace

void DecodeMaps(DataMap& maps) {
  if (!maps.l1map) throw StoryFault("the campaign map is missing");
  DecodeTiles(*maps.l1map, MapKind::kCampaign, "the campaign map");
  for (auto& [cityid, map] : maps.l2maps) DecodeTiles(map, MapKind::kBattle, Format("battle map {0}", cityid));
}

void linkMap(DataStory& story, const std::shared_ptr<DataMap>& default_maps) {
  if (!story.map) story.map = default_maps;
  if (!story.map) throw StoryFault("there are no maps");
  DecodeMaps(*story.map);
  for (const DataCity* city : story.cities) {
    if (const MapData* map = story.map->l2maps.Find(city->id); map && !map->tiles.empty()) continue;
    LogWarning("no battle map for city:" + city->DebugName());
    // The shared maps are copied before the first addition, so other stories do not see it. After
    // that the pointers differ, and further cities reuse the copy.
    if (story.map == default_maps) story.map = std::make_shared<DataMap>(*default_maps);
    story.map->l2maps[city->id] = PlainBattleMap();
  }
}

}  // namespace quorvel
