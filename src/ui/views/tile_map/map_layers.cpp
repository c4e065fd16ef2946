/*
 * Turns the terrain of a map into layers of tile ids and placed objects. The constructor sorts the
 * terrain first, then places mountains, trees, marsh and bridges, and picks the tileset pieces
 * last. The steps share one random generator, so changing their order or number of draws changes
 * the look of the whole map. `SetSeason` recolours the trees, mountains and cliffs afterwards.
 */
#include "ui/views/tile_map/map_layers.h"

#include "core/records/data_helper.h"
#include "ui/views/tile_map/autotile.h"

namespace quorvel {
namespace {

using enum TERRAIN;

// A group has fewer tiles than this.
constexpr int kCliffGroupCap = 4, kMountainGroupCap = 2;

// Colours to draw from, the likeliest first.
struct SeasonModelConfig {
  // Weights for the entries of `color` at the same index, so both lists need the same length.
  std::vector<float> percent;
  std::vector<Color> color;
};

struct SeasonColours {
  SeasonModelConfig trees, mountains, cliffs;
};

SeasonColours ColoursOf(SEASON season, const ui_mapcfg& c) {
  switch (season) {
    case SEASON::SPRING:
      return {{{0.8f, 0.2f}, {c.m_tree_def, c.m_tree_pink}},
              {{0.95f, 0.05f}, {c.m_hill_def, c.m_hill_green}},
              {{0.95f, 0.05f}, {c.m_ya_def, c.m_ya_green}}};
    case SEASON::SUMMER:
      return {{{0.95f, 0.05f}, {c.m_tree_def, c.m_tree_pink}},
              {{0.6f, 0.4f}, {c.m_hill_def, c.m_hill_green}},
              {{0.8f, 0.2f}, {c.m_ya_def, c.m_ya_green}}};
    case SEASON::AUTURM:
      return {{{0.5f, 0.25f, 0.25f}, {c.m_tree_def, c.m_tree_red, c.m_tree_yellow}},
              {{0.6f, 0.2f, 0.2f}, {c.m_hill_def, c.m_hill_green, c.m_hill_yellow}},
              {{0.6f, 0.2f, 0.2f}, {c.m_ya_def, c.m_ya_green, c.m_ya_yellow}}};
    // Winter ends up here: trees and cliffs turn mostly white, while mountains keep their default
    // colour.
    default:
      return {{{0.8f, 0.1f, 0.1f}, {c.m_tree_white, c.m_tree_def, c.m_tree_yellow}},
              {{1}, {c.m_hill_def}},
              {{0.8f, 0.2f}, {c.m_ya_white, c.m_ya_def}}};
  }
}

}  // namespace

TileGrid<TERRAIN> TerrainOf(const MapData& map) {
  TileGrid<TERRAIN> terrain(map.width, map.height);
  terrain.ForEachTile([&](int x, int y) { terrain.At(x, y) = map.Tile(x, y).terrain; });
  return terrain;
}

// A map without a positive scale is drawn at 1.
float TileScaleOf(const MapData& map) { return map.scale_min > 0 ? map.scale_min : 1; }

MapLayers::MapLayers(const MapData& map, const ui_mapcfg& config, float tile_size, Random random)
    : config_(config),
      tile_size_(tile_size),
      scale_(TileScaleOf(map)),
      random_(std::move(random)),
      terrain_(TerrainOf(map)) {
  layerdatas_.fill({{map.width, map.height, INVALID}, {map.width, map.height}, {}});
  SortTerrainIntoLayers();
  ProcessHillAndMountains(SHAN);
  ProcessHillAndMountains(NONE);
  Scatter(SEN, RENDER_LAYER::TREE, config.spr_trees, config.m_tree_def);
  Scatter(ZHAO, RENDER_LAYER::MUD, config.spr_mud, kWhite);
  // Has to come before the pieces are chosen, because it takes the land from under the bridges and
  // the pieces depend on their neighbours.
  ProcessBridge();
  ChoosePieces(RENDER_LAYER::LAND, PING);
  ChoosePieces(RENDER_LAYER::ROAD, DAOLU);
}

void MapLayers::SortTerrainIntoLayers() {
  terrain_.ForEachTile([&](int x, int y) {
    const TERRAIN kind = terrain_.At(x, y);
    // Land lies under everything but water, so forests, roads and cities leave no holes in it.
    if (kind != SHUI) Edit(RENDER_LAYER::LAND).terrain.At(x, y) = PING;
    // Cities and passes count as road here, which lets the roads join up with them.
    if (kind == DAOLU || kind == CHENG || kind == GUAN) Edit(RENDER_LAYER::ROAD).terrain.At(x, y) = DAOLU;
    if (kind == NONE || kind == SEN || kind == SHAN) Edit(RENDER_LAYER::HILL).terrain.At(x, y) = kind;
    if (kind == ZHAO) Edit(RENDER_LAYER::MUD).terrain.At(x, y) = kind;
  });
}

void MapLayers::ProcessHillAndMountains(TERRAIN kind) {
  terrain_.ForEachTile([&](int x, int y) {
    // An id other than 0 marks a tile that an earlier group has claimed.
    if (terrain_.At(x, y) == kind && Layer(RENDER_LAYER::HILL).tileid.At(x, y) == 0) DetectAndAlloc(kind, x, y);
  });
}

// Cuts the run that starts at (x, y) into groups. Each claims a square of tiles, which start no group of their own.
void MapLayers::DetectAndAlloc(TERRAIN kind, int x, int y) {
  RenderLayerData& hills = Edit(RENDER_LAYER::HILL);
  const bool cliff = kind == NONE;
  int run = 0;
  while (hills.terrain.Holds(x + run, y, kind)) ++run;

  for (int group = 1; run > 0; ++group) {
    // The upper bound is excluded: a run of 5 cliff tiles gives a group of 1 to 3, while a
    // mountain takes a single tile.
    const int tiles = random_.Range(1, std::min(run, cliff ? kCliffGroupCap : kMountainGroupCap));
    const float jitter = random_.Range(-config_.jitter, config_.jitter);
    // The object sits in the middle of its group: with 3 tiles it moves one tile right of the
    // first. Its size grows with the group, so a campaign cliff of 25 by 27 becomes 75 by 81 at
    // scale 1.
    hills.objectlist.push_back(
        {.id = random_.Range(0, static_cast<int>((cliff ? config_.spr_ya : config_.spr_hills).size())),
         .tr = kind,
         .pos = TileCentre(x, y) + Vec2{(tiles - 1) / 2.f, jitter} * tile_size_,
         .size = (cliff ? config_.tmpl_ya : config_.tmpl_hill) * (tiles * scale_),
         .color = cliff ? config_.m_ya_def : config_.m_hill_def,
         .x = x,
         .y = y,
         .tiles = tiles});
    // Only the rows need a limit, as the columns belong to the run and so lie on the map. The
    // square is claimed whatever terrain its further rows hold.
    for (int row = y; row < std::min(y + tiles, terrain_.height()); ++row) {
      for (int column = x; column < x + tiles; ++column) hills.tileid.At(column, row) = group;
    }
    x += tiles;
    run -= tiles;
  }
}

void MapLayers::Scatter(TERRAIN kind, RENDER_LAYER layer, const std::vector<Sprite>& pictures, Color color) {
  terrain_.ForEachTile([&](int x, int y) {
    // Each tile of this kind gets one object at its centre, without jitter.
    if (terrain_.At(x, y) != kind) return;
    const int picture = random_.Range(0, static_cast<int>(pictures.size()));
    Edit(layer).objectlist.push_back({picture, kind, TileCentre(x, y), {tile_size_, tile_size_}, color, x, y});
  });
}

void MapLayers::ProcessBridge() {
  RenderLayerData& roads = Edit(RENDER_LAYER::ROAD);
  terrain_.ForEachTile([&](int x, int y) {
    const int kind = roads.terrain.At(x, y) == DAOLU ? isBridge(x, y) : 0;
    if (kind == 0) return;
    // Opens the ground so that the neighbouring land gets a shore here. Tiles visited later in
    // this pass already see the gap.
    Edit(RENDER_LAYER::LAND).terrain.At(x, y) = INVALID;
    roads.objectlist.push_back({kind, DAOLU, TileCentre(x, y), Vec2{tile_size_, tile_size_} * 2, kWhite, x, y});
  });
}

// `INVALID` in the land layer means water, or ground removed for an earlier bridge. Gaps to the
// left and right mean a road going up and down; that test comes first, so a tile with gaps on all
// four sides is upright.
int MapLayers::isBridge(int x, int y) const {
  const TileGrid<TERRAIN>& land = Layer(RENDER_LAYER::LAND).terrain;
  if (land.Holds(x - 1, y, INVALID) && land.Holds(x + 1, y, INVALID)) return RenderObjectData::kBridgeUpright;
  return land.Holds(x, y - 1, INVALID) && land.Holds(x, y + 1, INVALID) ? RenderObjectData::kBridgeAcross : 0;
}

void MapLayers::ChoosePieces(RENDER_LAYER layer, TERRAIN kind) {
  RenderLayerData& data = Edit(layer);
  terrain_.ForEachTile([&](int x, int y) {
    // Neighbours are looked up in the layer's own terrain, where a city already reads as road.
    if (data.terrain.At(x, y) == kind) data.tileid.At(x, y) = DoAutoTile(data.terrain, x, y, kind);
  });
}

void MapLayers::SetSeason(SEASON season) {
  season_ = season;
  const SeasonColours colours = ColoursOf(season, config_);
  for (const RENDER_LAYER layer : {RENDER_LAYER::TREE, RENDER_LAYER::HILL}) {
    for (RenderObjectData& object : Edit(layer).objectlist) {
      // The two layers hold only forests, mountains and cliffs, so whatever is neither of the
      // first two is a cliff.
      const SeasonModelConfig& list = object.tr == SEN    ? colours.trees
                                      : object.tr == SHAN ? colours.mountains
                                                          : colours.cliffs;
      // Draws afresh for each object, so setting the same season again can spread the colours
      // differently.
      object.color = list.color[static_cast<size_t>(RandomInRing(list.percent, random_))];
    }
  }
}

}  // namespace quorvel
