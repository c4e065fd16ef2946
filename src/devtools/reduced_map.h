#pragma once

#include <array>
#include <map>

#include "core/records/map.h"
#include "engine/scene/node.h"
#include "ui/views/tile_map/map_config.h"
#include "ui/views/tile_map/tile_grid.h"

namespace quorvel {

// One layer of a map as textured quads: four vertices and six indices for each cell.
struct MeshData {
  struct Vertex {
    Vec2 position, uv;
  };

  std::vector<Vertex> uivlist;
  std::vector<int> tranglelist;

  std::string ToString() const;
};

// A second, reduced map renderer: water, land and roads only. Its road pieces lie one place later in the tileset than
// those of `ui_map`, and its roads end at the map's edge.
class ui_mapv2 : public Node {
 public:
  using AutoTileTable = std::map<int, int>;  // neighbour mask to tile id

  static constexpr int kMissingTile = 64;

  explicit ui_mapv2(Bitmap tileset);

  // Takes the map and its size. Throws when its tiles have not been decoded to its full size.
  void LoadMap(const MapData& mapdata);
  void ProcessRenderTiles();
  // Makes the meshes that are drawn.
  void BuildLayers();

  MeshData BuildMesh(const TileGrid<int>& render_tiles) const;
  // Bottom left, bottom right, top right, top left.
  std::array<Vec2, 4> GetUVSByTileid(int tileid) const;
  // Here y counts rows from the top.
  Vec2 TileXY2Position(int x, int y, bool center) const;
  void Draw(Painter& painter, Vec2 own_size) override;

  void PrintTerrains() const;
  void PrintRenderTerrains() const;
  void PrintRenderTiles() const;

  int tileset_tilesize = 64;
  float map_tilesize = 16;
  RENDER_MODE m_render_mode = RENDER_MODE::AUTOTILE;
  TileGrid<int> m_layer_land_tiles, m_layer_road_tiles;

 private:
  void AutoTileLayers();
  const SharedBitmap& PieceAt(Vec2 uv);

  Bitmap m_spr_land;
  MapData m_mapdata;
  int tileset_tilewidth = 0, tileset_tileheight = 0;
  Vec2 uv_tilesize;
  TileGrid<TERRAIN> m_terrains, m_layer_land_terrains, m_layer_road_terrains;
  AutoTileTable m_autotile_land, m_autotile_road;
  std::array<MeshData, 2> layers_;
  std::map<std::pair<int, int>, SharedBitmap> pieces_;  // by column, and row from the bottom
};

}  // namespace quorvel
