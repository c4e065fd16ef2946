/*
 * Shows a single map on a draggable screen, in one of three forms: the reduced renderer, the
 * game's renderer, or a grid of terrain numbers. Each viewer builds its map node inside
 * `content_`, and finishes with `Frame`, which takes over the node's size and sets up scrolling.
 * `Arrange` then centres maps smaller than the screen.
 */
#include "devtools/map_viewers.h"

#include "core/store/game_tables.h"
#include "devtools/reduced_map.h"
#include "devtools/staging.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/parts.h"
#include "ui/views/tile_map/autotile.h"
#include "ui/views/tile_map/tile_map.h"

namespace quorvel {
namespace {

constexpr int kViewedCity = 41;
constexpr float kBattleTileSize = 24, kCodeCellSize = 12;

MapData PackagedBattleMap() {
  LogWarning("link map");
  const std::shared_ptr<DataMap> maps = LoadDefaultMaps();
  // Reports an absent map as a `MissingRecord` that names it, where `at` alone would throw a bare
  // `out_of_range`.
  if (!maps->l2maps.contains(kViewedCity)) throw MissingRecord(Format("there is no battle map {0}", kViewedCity));
  return maps->l2maps.at(kViewedCity);
}

// The game's tileset, with the road pieces moved on by one place.
Bitmap ReducedTileset() {
  constexpr int kColumns = 8, kSide = 64;
  const SharedBitmap source = Sprite::Load("map/autotiles").Raster({kColumns * kSide, kColumns * kSide});
  Bitmap tileset(source->width(), source->height());
  const int last_land = static_cast<int>(LandMasks().size());
  for (int from = 1; from <= last_land + std::ssize(RoadMasks()); ++from) {
    // If the land pieces end at n, the first road piece moves from n + 1 to n + 2 and place n + 1
    // stays unfilled. Piece 49 belongs in column 1, row 6, at pixel (64, 384).
    const int to = from > last_land ? from + 1 : from;
    const Bitmap piece = source->Cropped(from % kColumns * kSide, from / kColumns * kSide, kSide, kSide);
    tileset.Blend(piece, to % kColumns * kSide, to / kColumns * kSide);
  }
  return tileset;
}

}  // namespace

MapViewer::MapViewer() : MapScroll(0) { Fill(); }

void MapViewer::Arrange(Vec2 own_size) {
  MapScroll::Arrange(own_size);
  const float pixels = Stage::Current().PixelsPerUnit();
  const Vec2 margin = (own_size - content_.size) / 2 * pixels;
  // Added to the position the base class has just set, so that call must come first. Rounding
  // happens in pixels to keep the map on whole ones: a margin of 50.5 becomes 51. A map larger
  // than the screen gets no margin.
  content_.position += Vec2{std::round(std::max(margin.x, 0.f)), std::round(std::max(margin.y, 0.f))} / pixels;
}

// Reads `map.size`, so call it once the map has been loaded or sized.
void MapViewer::Frame(Node& map) {
  map.Place(kBottomLeft, {}, map.size);
  content_.size = map.size;
  Scrolling(0.5f, 0.5f, false);
}

void ReducedMapViewer::MakeMap() {
  ui_mapv2& map = content_.Add<ui_mapv2>("map", ReducedTileset());
  // Must precede `LoadMap`, which works out the node's size from it.
  map.map_tilesize = kBattleTileSize;
  map.LoadMap(PackagedBattleMap());
  map.ProcessRenderTiles();
  map.BuildLayers();
  Frame(map);
}

void TestMap::LoadMap(int storyid) {
  ui_map& map = content_.Add<ui_map>("map");
  map.LoadMap(*StartStory(storyid).map->l1map);
  Frame(map);
}

void l2_mapviewer::ShowTerrainInfo() {
  const MapData map = PackagedBattleMap();
  Grid& grid = content_.Add<Grid>("map", map.width, Vec2{kCodeCellSize, kCodeCellSize});
  grid.size = {map.width * kCodeCellSize, map.height * kCodeCellSize};
  // The grid is filled from the top row down, while row 0 of the map is the bottom one.
  for (int y = map.height - 1; y >= 0; --y) {
    for (int x = 0; x < map.width; ++x) {
      grid.Add<Text>("code", std::to_string(static_cast<int>(map.Tile(x, y).terrain)), theme::kMapFigure);
    }
  }
  Frame(grid);
}

}  // namespace quorvel
