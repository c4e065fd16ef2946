/*
 * Turns map data into textured quads and draws them. The calls build on one another: `LoadMap`
 * takes the data and measures the tileset, `ProcessRenderTiles` chooses a tile id for each cell,
 * `BuildLayers` makes meshes of those ids, and `Draw` paints the meshes over a water-coloured
 * background. In autotile mode a cell's tile depends on which neighbours share its terrain. Map
 * rows count from the bottom and tileset rows from the top, so several steps flip y.
 */
#include "devtools/reduced_map.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/canvas/painter.h"
#include "ui/views/tile_map/autotile.h"

namespace quorvel {
namespace {

// Id 0 is left free, because autotile mode uses it for "nothing to draw".
constexpr int kFirstLandTile = 1, kFirstRoadTile = 49;
constexpr float kUvInset = 0.001f;  // keeps a neighbouring tile from bleeding in
constexpr Color kWater = Color::Rgb(0x5C8FB0);

ui_mapv2::AutoTileTable NumberMasks(std::span<const int> masks, int first_tile) {
  ui_mapv2::AutoTileTable table;
  // Ids follow the order of the masks: the third road mask gets 51. The pieces in the tileset must
  // lie in that same order.
  for (const int mask : masks) table[mask] = first_tile++;
  return table;
}

bool CarriesRoad(TERRAIN terrain) {
  // `CHENG` and `GUAN` cells count as road too, so a road beside one joins it instead of stopping
  // short.
  return terrain == TERRAIN::DAOLU || terrain == TERRAIN::CHENG || terrain == TERRAIN::GUAN;
}

int FittingTile(int x, int y, const TileGrid<TERRAIN>& terrains, TERRAIN ref_tr, const ui_mapv2::AutoTileTable& table) {
  const int mask = NeighbourMask([&](int dx, int dy) {
    // Beyond the map's edge, land is taken to go on, so no shore is drawn there, while a road is
    // taken to end.
    return terrains.Contains(x + dx, y + dy) ? terrains.At(x + dx, y + dy) == ref_tr : ref_tr != TERRAIN::DAOLU;
  });
  if (const auto found = table.find(mask); found != table.end()) return found->second;
  LogWarning(Format("BBQ!{0},{1},ref_tr={2},code={3}", x, y, EnumName(ref_tr), mask));
  // In a tileset of 8 x 8 pieces, id 64 lies one row past the last, so `PieceAt` finds no piece
  // and the cell is left undrawn.
  return ui_mapv2::kMissingTile;
}

void PrintAutoTileAtrr(const ui_mapv2::AutoTileTable& table) {
  std::string text;
  for (const auto& [mask, tile] : table) text += Format("{0}:{1}\n", mask, tile);
  LogWarning(text);
}

// As the map is seen: the top row first.
void PrintTerrian(const std::string& prefix, const TileGrid<TERRAIN>& grid) {
  std::string text = prefix + ":\n";
  for (int y = grid.height() - 1; y >= 0; --y, text += '\n') {
    for (int x = 0; x < grid.width(); ++x) text += EnumName(grid.At(x, y)) + ",";
  }
  LogWarning(text);
}

std::string CellText(TERRAIN terrain) { return EnumName(terrain); }
std::string CellText(int tile) { return std::to_string(tile); }

// Writes one line per column x, from the bottom row up, so the output is turned on its side
// compared with `PrintTerrian`. The `CellText` overloads let it serve both terrain and tile grids.
template <typename Cell>
void PrintColumns(const std::string& prefix, const TileGrid<Cell>& grid) {
  std::string text = prefix + ":\n";
  for (int x = 0; x < grid.width(); ++x, text += '\n') {
    for (int y = 0; y < grid.height(); ++y) text += CellText(grid.At(x, y)) + ",";
  }
  LogWarning(text);
}

}  // namespace

std::string MeshData::ToString() const {
  return Format("vertices={0},trangles={1}", uivlist.size(), tranglelist.size());
}

ui_mapv2::ui_mapv2(Bitmap tileset)
    : m_spr_land(std::move(tileset)),
      m_autotile_land(NumberMasks(LandMasks(), kFirstLandTile)),
      m_autotile_road(NumberMasks(RoadMasks(), kFirstRoadTile)) {
  PrintAutoTileAtrr(m_autotile_road);
}

void ui_mapv2::LoadMap(const MapData& mapdata) {
  // Negative sides need their own test, since -2 x -3 would pass for 6 tiles. The product is taken
  // in 64 bits because 50000 x 50000 does not fit into 32.
  if (mapdata.width < 0 || mapdata.height < 0 || std::ssize(mapdata.tiles) != int64_t{mapdata.width} * mapdata.height) {
    throw std::runtime_error("the tiles do not fill the map: " + mapdata.ToString());
  }
  m_mapdata = mapdata;
  tileset_tilewidth = m_spr_land.width() / tileset_tilesize;
  tileset_tileheight = m_spr_land.height() / tileset_tilesize;
  const float tile = tileset_tilesize;
  // The share of the tileset that one tile covers: 64 / 512 = 0.125 for a side of 512 pixels.
  uv_tilesize = {tile / m_spr_land.width(), tile / m_spr_land.height()};
  size = {mapdata.width * map_tilesize, mapdata.height * map_tilesize};
}

void ui_mapv2::ProcessRenderTiles() {
  // Fresh grids on each call, so no tile of an earlier map survives.
  m_terrains = m_layer_land_terrains = m_layer_road_terrains = TileGrid<TERRAIN>(m_mapdata.width, m_mapdata.height);
  m_layer_land_tiles = m_layer_road_tiles = TileGrid<int>(m_mapdata.width, m_mapdata.height);
  m_terrains.ForEachTile([&](int x, int y) { m_terrains.At(x, y) = m_mapdata.Tile(x, y).terrain; });
  // Outside autotile mode the land layer carries the terrain by itself and the road grids keep
  // their initial values.
  if (m_render_mode == RENDER_MODE::AUTOTILE) return AutoTileLayers();
  m_terrains.ForEachTile([&](int x, int y) {
    m_layer_land_terrains.At(x, y) = m_terrains.At(x, y);
    m_layer_land_tiles.At(x, y) = Terrain2TileIdDirect(m_layer_land_terrains, x, y, m_terrains.At(x, y));
  });
}

void ui_mapv2::AutoTileLayers() {
  using enum TERRAIN;
  // The terrains of both layers must be complete before the second pass, because `FittingTile`
  // also looks at neighbours this loop has yet to reach.
  m_terrains.ForEachTile([&](int x, int y) {
    m_layer_land_terrains.At(x, y) = m_terrains.At(x, y) == SHUI ? SHUI : PING;
    if (CarriesRoad(m_terrains.At(x, y))) m_layer_road_terrains.At(x, y) = DAOLU;
  });
  PrintTerrian("road", m_layer_road_terrains);
  m_terrains.ForEachTile([&](int x, int y) {
    // Water cells get no tile, so the background that `Draw` fills in shows through.
    if (m_layer_land_terrains.At(x, y) == PING) {
      m_layer_land_tiles.At(x, y) = FittingTile(x, y, m_layer_land_terrains, PING, m_autotile_land);
    }
    if (m_layer_road_terrains.At(x, y) == DAOLU) {
      m_layer_road_tiles.At(x, y) = FittingTile(x, y, m_layer_road_terrains, DAOLU, m_autotile_road);
    }
  });
}

void ui_mapv2::BuildLayers() {
  // Assigning the whole array also empties the second layer, so roads from an earlier build vanish
  // when the mode has changed.
  layers_ = {BuildMesh(m_layer_land_tiles)};
  if (m_render_mode == RENDER_MODE::AUTOTILE) layers_[1] = BuildMesh(m_layer_road_tiles);
}

MeshData ui_mapv2::BuildMesh(const TileGrid<int>& render_tiles) const {
  constexpr Vec2 kCorners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  MeshData mesh;
  for (int x = 0; x < render_tiles.width(); ++x) {
    for (int y = 0; y < render_tiles.height(); ++y) {
      // Outside autotile mode 0 is an ordinary tile id and is drawn.
      if (m_render_mode == RENDER_MODE::AUTOTILE && render_tiles.At(x, y) == 0) continue;
      const int first = static_cast<int>(mesh.uivlist.size());
      const std::array<Vec2, 4> uvs = GetUVSByTileid(render_tiles.At(x, y));
      for (size_t i = 0; i < uvs.size(); ++i) {
        mesh.uivlist.push_back({Vec2{x + kCorners[i].x, y + kCorners[i].y} * map_tilesize, uvs[i]});
      }
      // Two triangles share the diagonal from corner 0 to corner 2. The second quad starts at
      // vertex 4 and adds 4, 7, 6 and 4, 6, 5.
      for (const int corner : {0, 3, 2, 0, 2, 1}) mesh.tranglelist.push_back(first + corner);
    }
  }
  LogInfo(Format("gen vertices with mapdata:{0},meshdata={1}", m_mapdata.ToString(), mesh.ToString()));
  return mesh;
}

std::array<Vec2, 4> ui_mapv2::GetUVSByTileid(int tileid) const {
  const int column = tileid % tileset_tilewidth, row = tileid / tileset_tilewidth;
  const float u = column * uv_tilesize.x;
  // v grows upwards while tile rows count down from the top. In an 8 x 8 tileset tile 49 is column
  // 1, row 6, so u = 0.125 and v = (8 - 1 - 6) x 0.125 = 0.125; the inset narrows u to 0.126 to
  // 0.249.
  const float v = (tileset_tileheight - 1 - row) * uv_tilesize.y;
  const float left = u + kUvInset, right = u + uv_tilesize.x - kUvInset;
  const float bottom = v + kUvInset, top = v + uv_tilesize.y - kUvInset;
  return {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
}

Vec2 ui_mapv2::TileXY2Position(int x, int y, bool center) const {
  const float inset = center ? map_tilesize / 2 : 0;
  // With tiles of 16 and a height of 160, the centre of (2, 3) is x = 32 + 8 = 40, y = 160 - 48 -
  // 8 = 104.
  return {map_tilesize * x + inset, size.y - map_tilesize * y - inset};
}

// Null for a tile beyond the tileset.
const SharedBitmap& ui_mapv2::PieceAt(Vec2 uv) {
  // `floor` matters for tiles past the end: id 64 in an 8 x 8 tileset gives about -0.99, which a
  // plain cast would turn into row 0, a real piece.
  const int column = static_cast<int>(uv.x / uv_tilesize.x), row = static_cast<int>(std::floor(uv.y / uv_tilesize.y));
  // Pieces are cut once and then reused. A tile past the end leaves a null entry, which `Draw`
  // skips, and the returned reference holds because map entries do not move.
  SharedBitmap& piece = pieces_[{column, row}];
  if (!piece && row >= 0) {
    const int side = tileset_tilesize;
    piece =
        std::make_shared<Bitmap>(m_spr_land.Cropped(column * side, (tileset_tileheight - 1 - row) * side, side, side));
  }
  return piece;
}

void ui_mapv2::Draw(Painter& painter, Vec2 own_size) {
  painter.FillRect(Rect::At({}, own_size), kWater);
  // Land comes first and roads second, so roads lie on top.
  for (const MeshData& layer : layers_) {
    for (size_t first = 0; first < layer.uivlist.size(); first += 4) {
      // Vertices 0 and 2 of each group of four are opposite corners and suffice for the rectangle.
      // This relies on the order in which `BuildMesh` adds them; the triangle list is not read
      // here.
      const MeshData::Vertex &low = layer.uivlist[first], &high = layer.uivlist[first + 2];
      if (const SharedBitmap& piece = PieceAt(low.uv)) {
        painter.DrawBitmap(piece, Rect::At(low.position, high.position - low.position));
      }
    }
  }
}

// The three printers show what `ProcessRenderTiles` last filled in, so call them after it.
void ui_mapv2::PrintTerrains() const { PrintColumns("terrains", m_terrains); }
void ui_mapv2::PrintRenderTerrains() const { PrintColumns("land", m_layer_land_terrains); }
void ui_mapv2::PrintRenderTiles() const { PrintColumns("rendertiles", m_layer_land_tiles); }

}  // namespace quorvel
