#pragma once

#include <array>
#include <vector>

#include "core/records/map.h"
#include "core/records/story.h"
#include "engine/base/random.h"
#include "ui/views/tile_map/map_config.h"
#include "ui/views/tile_map/tile_grid.h"

namespace quorvel {

// `BRIGDE` stays empty: bridges are objects of `ROAD`.
enum class RENDER_LAYER { LAND = 0, ROAD = 1, BRIGDE = 2, HILL = 3, TREE = 4, MUD = 5 };

// One decoration or bridge.
struct RenderObjectData {
  static constexpr int kBridgeAcross = 1, kBridgeUpright = 2;

  int id = 0;  // which picture of its kind
  TERRAIN tr = TERRAIN::INVALID;
  Vec2 pos, size;  // its centre and extent, in map units
  Color color;
  int x = 0, y = 0, tiles = 1;  // the tiles that it stands on, from (x, y) to the right
};

struct RenderLayerData {
  TileGrid<TERRAIN> terrain;
  TileGrid<int> tileid;
  std::vector<RenderObjectData> objectlist;
};

// What a map's terrain turns into: pieces of land and road, and the things that stand on them.
class MapLayers {
 public:
  // `config` must outlive the layers.
  MapLayers(const MapData& map, const ui_mapcfg& config, float tile_size, Random random);

  // Draws new colours for the trees, mountains and cliffs.
  void SetSeason(SEASON season);

  const RenderLayerData& Layer(RENDER_LAYER id) const { return layerdatas_[static_cast<size_t>(id)]; }
  const TileGrid<TERRAIN>& terrain() const { return terrain_; }
  const ui_mapcfg& config() const { return config_; }
  float tile_size() const { return tile_size_; }
  SEASON season() const { return season_; }
  Vec2 TileCentre(int x, int y) const { return Vec2{x + 0.5f, y + 0.5f} * tile_size_; }

 private:
  RenderLayerData& Edit(RENDER_LAYER id) { return layerdatas_[static_cast<size_t>(id)]; }
  void SortTerrainIntoLayers();
  void ProcessHillAndMountains(TERRAIN kind);
  void DetectAndAlloc(TERRAIN kind, int x, int y);
  void Scatter(TERRAIN kind, RENDER_LAYER layer, const std::vector<Sprite>& pictures, Color color);
  void ProcessBridge();
  int isBridge(int x, int y) const;
  void ChoosePieces(RENDER_LAYER layer, TERRAIN kind);

  const ui_mapcfg& config_;
  float tile_size_, scale_;
  Random random_;
  SEASON season_ = SEASON::SUMMER;
  TileGrid<TERRAIN> terrain_;
  std::array<RenderLayerData, static_cast<size_t>(RENDER_LAYER::MUD) + 1> layerdatas_;
};

TileGrid<TERRAIN> TerrainOf(const MapData& map);

// A map's `scale_min`, or 1 when that is not positive.
float TileScaleOf(const MapData& map);

}  // namespace quorvel
