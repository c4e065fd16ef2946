/*
 * Turns map layers into pixels in two stages. The constructor rasters the ground pictures at one
 * magnification and gives the scenery, bridges and buildings fixed pixel places as stamps, sorted
 * back to front. Paint then composes any rectangle: first the ground, tile by tile, bent by way of
 * a larger flat copy if there is a warp, and over it the stamps that touch the rectangle. Choices
 * depend on map position, not on the rectangle, which lets separately painted parts join. Map
 * units count upwards from the bottom, pixels downwards from the top.
 */
#include "ui/views/tile_map/map_painter.h"

#include <limits>

#include "engine/base/numbers.h"
#include "ui/views/tile_map/autotile.h"

namespace quorvel {
namespace {

constexpr int kWaterTiles = 4;       // one water picture covers this many tiles each way
constexpr int kGrassRarity = 3;      // about one plain in so many has tufts
constexpr int kWarpSpan = 8;         // the warp is computed only every so many pixels of a row
constexpr float kCliffPeek = 0.55f;  // how far, in tiles, a summit may rise over ground that is not cliff
constexpr float kCliffFoot = 0.7f;   // from the middle of a cliff's row down to its picture's lower edge, in tiles
// The largest foot sorts first in ResortObjects, so these stamps lie under whatever stands up.
constexpr float kOnTheGround = std::numeric_limits<float>::max();
constexpr Color kGridLine{27, 23, 20, 26};

std::uint8_t Level(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.f, 255.f)); }

Color Shaded(Color colour, Shade shade) {
  return {Level(colour.r + shade.r), Level(colour.g + shade.g), Level(colour.b + shade.b), colour.a};
}

// For a place in a tile (0..1): the side of the nearer neighbour, and its share of the colour there.
std::pair<int, float> Neighbour(float place) {
  // The share grows from 0 at the tile's centre to 0.5 * 0.5 * (3 - 1) = 0.5 at its edge. Both
  // tiles at a border thus mix half and half there, and no seam shows.
  const float away = std::abs(place - 0.5f);
  return {place < 0.5f ? -1 : 1, away * away * (3 - 2 * away)};
}

// The tileset in cells of `cell` pixels. It takes longer than a frame to raster.
RasterRequest TilesetRequest(const ui_mapcfg& config, int cell) {
  const int columns = ToInt(config.autotile_tex.Size().x) / config.tileset_tilesize;
  const int rows = ToInt(config.autotile_tex.Size().y) / config.tileset_tilesize;
  return {cell * columns, cell * rows};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// `warp_` must exist before the first stamp, since AddStamp shifts by it, and sorting must follow
// the last one. `cell_` is rounded up so that a raster cell is never narrower than the tile cut
// from it: at 10.4 pixels a tile, cells are 11 wide and tiles 10 or 11.
MapPainter::MapPainter(const MapLayers& layers, float pixels_per_unit)
    : layers_(layers),
      config_(layers.config()),
      wash_(layers),
      pixels_per_unit_(pixels_per_unit),
      tile_pixels_(layers.tile_size() * pixels_per_unit),
      cell_(CeilToInt(tile_pixels_)),
      tileset_columns_(ToInt(config_.autotile_tex.Size().x) / config_.tileset_tilesize) {
  tileset_ = config_.autotile_tex.Raster(TilesetRequest(config_, cell_));
  water_ = config_.water.Raster({cell_ * kWaterTiles, cell_ * kWaterTiles});
  for (const Sprite& tufts : config_.spr_grass) grass_.push_back(tufts.Raster({cell_, cell_}));
  if (config_.meanders) warp_.emplace(layers);
  GenDecorations();
  FillCliffGaps();
  GenBridges();
  GenBuilding();
  ResortObjects();
}

bool MapPainter::PicturesReady(const MapLayers& layers, float pixels_per_unit) {
  const RasterRequest tileset = TilesetRequest(layers.config(), CeilToInt(layers.tile_size() * pixels_per_unit));
  layers.config().autotile_tex.RasterAhead(tileset);
  return layers.config().autotile_tex.Rastered(tileset);
}

// `centre` and `size` are in map units; `foot` only decides the painting order. Position and size
// are rounded separately, so equal sizes give equal rasters wherever they stand.
void MapPainter::AddStamp(const Sprite& picture, Vec2 centre, Vec2 size, Color tint, float foot) {
  if (warp_) centre += warp_->ShiftAt(centre / layers_.tile_size()) * layers_.tile_size();
  const float map_height = layers_.terrain().height() * layers_.tile_size();
  const auto pixels = [&](float units) { return RoundToInt(units * pixels_per_unit_); };
  const PixelRect place{pixels(centre.x - size.x / 2), pixels(map_height - centre.y - size.y / 2), pixels(size.x),
                        pixels(size.y)};
  stamps_.push_back({picture, place, tint, foot});
}

// A cliff stands on its row and is kept low enough not to hide the passable ground behind it.
void MapPainter::AddCliff(const RenderObjectData& cliff) {
  const auto row_is_cliff = [&](int row) {
    for (int x = cliff.x; x < cliff.x + cliff.tiles; ++x) {
      if (layers_.terrain().Nearest(x, cliff.y + row) != TERRAIN::NONE) return false;
    }
    return true;
  };
  int rows = 1;
  while (rows <= cliff.tiles && row_is_cliff(rows)) ++rows;

  const float tile = layers_.tile_size();
  const float overhang = cliff.size.x / cliff.tiles - tile;
  // Three tiles with one or two rows of cliff become three peaks of one tile; from three rows on
  // they stay one picture. A single tile is never split, as `rows` starts at 1.
  const int across = rows < cliff.tiles ? cliff.tiles : 1;  // too wide for its height: a chain of small peaks
  const int peak_tiles = cliff.tiles / across;              // whole: `across` is 1 or all of them
  // One row limits the height to 1.55 tiles. An undivided group's overhang grows with the root of
  // its width: four tiles get twice the overhang of one.
  const Vec2 size{peak_tiles * tile + overhang * (across == 1 ? std::sqrt(1.f * cliff.tiles) : 1),
                  std::min(cliff.size.y / across, (rows + kCliffPeek) * tile)};
  for (int i = 0; i < across; ++i) {
    // The lower edge stays 0.7 of a tile below the row's middle, so a limited height lowers the
    // summit and not the foot.
    const Vec2 centre{cliff.pos.x + (i - (across - 1) / 2.f) * tile, cliff.pos.y - kCliffFoot * tile + size.y / 2};
    AddStamp(config_.spr_ya[(cliff.id + i) % config_.spr_ya.size()], centre, size, cliff.color, cliff.pos.y);
  }
}

// Tiles claimed by a group below them have no picture of their own, yet must still look impassable.
void MapPainter::FillCliffGaps() {
  const TileGrid<TERRAIN>& terrain = layers_.terrain();
  TileGrid<char> drawn(terrain.width(), terrain.height());
  std::vector<const RenderObjectData*> cliffs;
  for (const RenderObjectData& hill : layers_.Layer(RENDER_LAYER::HILL).objectlist) {
    for (int i = 0; i < hill.tiles; ++i) drawn.At(hill.x + i, hill.y) = true;
    if (hill.tr == TERRAIN::NONE) cliffs.push_back(&hill);
  }
  Random random;
  terrain.ForEachTile([&](int x, int y) {
    if (terrain.At(x, y) != TERRAIN::NONE || drawn.At(x, y)) return;
    const RenderObjectData& model = *random.Pick(cliffs);
    // One tile's share of the model: 3 tiles that are 3.6 units wide give a peak of 1.2. `tiles`
    // keeps its default of 1, so AddCliff adds a single peak.
    AddCliff({model.id, model.tr, layers_.TileCentre(x, y), model.size / model.tiles, model.color, x, y});
  });
}

void MapPainter::GenDecorations() {
  for (const RenderObjectData& marsh : layers_.Layer(RENDER_LAYER::MUD).objectlist) {
    AddStamp(config_.spr_mud[marsh.id], marsh.pos, marsh.size, marsh.color, kOnTheGround);
  }
  for (const RenderObjectData& grove : layers_.Layer(RENDER_LAYER::TREE).objectlist) {
    AddStamp(config_.spr_trees[grove.id], grove.pos, grove.size * config_.spread, grove.color, grove.pos.y);
  }
  for (const RenderObjectData& hill : layers_.Layer(RENDER_LAYER::HILL).objectlist) {
    if (hill.tr == TERRAIN::NONE) {
      AddCliff(hill);
    } else {
      AddStamp(config_.spr_hills[hill.id], hill.pos, hill.size, hill.color, hill.pos.y);
    }
  }
}

void MapPainter::GenBridges() {
  for (const RenderObjectData& bridge : layers_.Layer(RENDER_LAYER::ROAD).objectlist) {
    const bool across = bridge.id == RenderObjectData::kBridgeAcross;
    AddStamp(across ? config_.tmpl_brigde_h : config_.tmpl_bridge_v, bridge.pos, bridge.size, kWhite, kOnTheGround);
  }
}

// Buildings come last, so that no tree or summit hides them.
void MapPainter::GenBuilding() {
  const TileGrid<TERRAIN>& terrain = layers_.terrain();
  const float side = layers_.tile_size() * config_.spread;
  terrain.ForEachTile([&](int x, int y) {
    const TERRAIN kind = terrain.At(x, y);
    if (kind != TERRAIN::CHENG && kind != TERRAIN::GUAN) return;
    const Sprite& pass = LiesBetweenCliffs(terrain, x, y) ? config_.tmpl_guan_h : config_.tmpl_guan_v;
    // Below zero for each row, and so behind the scenery's heights in the sorted order. On a map
    // of 10 rows, row 9 gives -1 tile and row 0 gives -10, which paints the lower building later.
    const float foot = static_cast<float>(y - terrain.height()) * layers_.tile_size();
    AddStamp(kind == TERRAIN::CHENG ? config_.tmpl_city : pass, layers_.TileCentre(x, y), {side, side}, kWhite, foot);
  });
}

// What stands lower on the map is nearer, and is painted later.
void MapPainter::ResortObjects() { std::ranges::stable_sort(stamps_, std::greater(), &Stamp::foot); }

// Neighbouring tiles ask for the same edge, so they meet without gap or overlap. At 10.4 pixels a
// tile the edges are 0, 10, 20 and 31, giving widths of 10, 10 and 11.
int MapPainter::TileEdge(int tiles) const { return FloorToInt(static_cast<double>(tiles) * tile_pixels_); }

Color MapPainter::Piece(int id, int column, int row) const {
  return id == 0 ? kClear : tileset_->At(id % tileset_columns_ * cell_ + column, id / tileset_columns_ * cell_ + row);
}

void MapPainter::PaintTile(int x, int y, const PixelRect& area, Bitmap& target) const {
  const int from_top = layers_.terrain().height() - 1 - y;
  const int left = TileEdge(x), top = TileEdge(from_top);
  const int width = TileEdge(x + 1) - left, height = TileEdge(from_top + 1) - top;
  const int land_id = layers_.Layer(RENDER_LAYER::LAND).tileid.At(x, y);
  const bool on_land = land_id != 0;
  const int road_id = on_land ? layers_.Layer(RENDER_LAYER::ROAD).tileid.At(x, y) : 0;
  // Seeding from the tile's coordinates gives it the same tufts in whichever area it is painted. A
  // draw beyond the last picture leaves the tile bare; with no pictures at all, each draw does.
  const size_t tufts =
      Random(static_cast<std::uint64_t>(x) << 16 | y).Range(0, kGrassRarity * static_cast<int>(grass_.size()));
  const bool grassy = layers_.terrain().At(x, y) == TERRAIN::PING && tufts < grass_.size();

  const int first_column = std::max(0, area.x - left);
  const int end_column = std::min(width, area.x + area.width - left);
  // The same for every row: the nearer neighbour of each column, and its share.
  std::vector<std::pair<int, float>> across(std::max(end_column, 0));
  for (int column = first_column; column < end_column; ++column) across[column] = Neighbour((column + 0.5f) / width);
  // The rows of the pieces, each starting at this tile's column 0; a missing piece is clear.
  const auto piece_row = [&](int id, int row) -> const Color* {
    return id == 0 ? nullptr : &tileset_->At(id % tileset_columns_ * cell_, id / tileset_columns_ * cell_ + row);
  };

  for (int row = std::max(0, area.y - top); row < std::min(height, area.y + area.height - top); ++row) {
    // `down` is -1 in the tile's upper half. Map rows count upwards, so `y - down` is then `y +
    // 1`, the tile above.
    const auto [down, row_share] = Neighbour((row + 0.5f) / height);
    // The wash along this row of pixels, at the centres of the tile and of its left and right neighbours.
    Shade land_shades[3], water_shades[3];
    // Rows are blended here and columns in the inner loop. Together they weigh four tiles: at a
    // corner each counts 0.5 * 0.5, a quarter.
    for (const int dx : {-1, 0, 1}) {
      land_shades[dx + 1] =
          wash_.land.Nearest(x + dx, y) * (1 - row_share) + wash_.land.Nearest(x + dx, y - down) * row_share;
      water_shades[dx + 1] =
          wash_.water.Nearest(x + dx, y) * (1 - row_share) + wash_.water.Nearest(x + dx, y - down) * row_share;
    }
    const Color* land = piece_row(land_id, row);
    const Color* road = piece_row(road_id, row);
    const Color* water = &water_->At(x % kWaterTiles * cell_, from_top % kWaterTiles * cell_ + row);
    const Color* grass = grassy ? &grass_[tufts]->At(0, row) : nullptr;
    Color* out = &target.At(0, top + row - area.y);
    for (int column = first_column; column < end_column; ++column) {
      const auto [side, share] = across[column];
      Color pixel = land ? land[column] : kClear;
      // Only solid land takes the land wash and tufts. A partly clear piece, as at a shore, is
      // laid unshaded over the shaded water.
      if (pixel.a == 255) {
        pixel = Shaded(pixel, land_shades[1] * (1 - share) + land_shades[1 + side] * share);
        if (grass) pixel = Over(grass[column], pixel);
      } else {
        pixel = Over(pixel, Shaded(water[column], water_shades[1] * (1 - share) + water_shades[1 + side] * share));
      }
      if (road) pixel = Over(road[column], pixel);
      if (config_.grid_lines && (row == 0 || column == 0)) pixel = Over(kGridLine, pixel);
      pixel.a = 255;
      out[left - area.x + column] = pixel;
    }
  }
}

Bitmap MapPainter::PaintGround(const PixelRect& area) const {
  const TileGrid<TERRAIN>& terrain = layers_.terrain();
  Bitmap target(area.width, area.height, kBlack);
  const auto tile_at = [&](int pixel) { return FloorToInt(pixel / tile_pixels_); };
  // The end is inclusive because TileEdge rounds down. At 10.4 pixels a tile, pixel 10 already
  // belongs to tile 1, and an area ending at 11 reaches that tile only through tile_at(11).
  // Superfluous tiles are clipped by PaintTile or rejected by Contains.
  for (int row = tile_at(area.y); row <= tile_at(area.y + area.height); ++row) {
    for (int x = tile_at(area.x); x <= tile_at(area.x + area.width); ++x) {
      const int y = terrain.height() - 1 - row;
      if (terrain.Contains(x, y)) PaintTile(x, y, area, target);
    }
  }
  return target;
}

Bitmap MapPainter::PaintWarpedGround(const PixelRect& area) const {
  const TileGrid<TERRAIN>& terrain = layers_.terrain();
  // The flat copy must hold what shifted pixels look up: the warp's reach, and a pixel more for
  // sampling between pixels.
  const int margin = CeilToInt(GroundWarp::kReach * tile_pixels_) + 1;
  const int left = std::max(0, area.x - margin), top = std::max(0, area.y - margin);
  const Bitmap flat = PaintGround({left, top, std::min(TileEdge(terrain.width()), area.x + area.width + margin) - left,
                                   std::min(TileEdge(terrain.height()), area.y + area.height + margin) - top});
  Bitmap warped(area.width, area.height);
  for (int y = area.y; y < area.y + area.height; ++y) {
    const auto shift_at = [&](int x) {
      return warp_->ShiftAt({x / tile_pixels_, terrain.height() - y / tile_pixels_}) * tile_pixels_;
    };
    // Spans start at multiples of 8 from the map's edge, not the area's, so adjoining areas
    // interpolate between the same columns. An area from 13 starts with span 8, its first pixel
    // 5/8 of the way along.
    for (int span = area.x / kWarpSpan * kWarpSpan; span < area.x + area.width; span += kWarpSpan) {
      const Vec2 first = shift_at(span), last = shift_at(span + kWarpSpan);
      for (int x = std::max(span, area.x); x < std::min(span + kWarpSpan, area.x + area.width); ++x) {
        const Vec2 shift = Lerp(first, last, static_cast<float>(x - span) / kWarpSpan);
        // Looks back to where the ground came from, the reverse of the shift that AddStamp adds,
        // so stamps move with the ground. The vertical sign differs because pixel rows count
        // downwards.
        warped.At(x - area.x, y - area.y) = flat.Sample({x - shift.x - left, y + shift.y - top});
      }
    }
  }
  return warped;
}

Bitmap MapPainter::Paint(const PixelRect& area) const {
  Bitmap target = warp_ ? PaintWarpedGround(area) : PaintGround(area);
  for (const auto& [picture, place, tint, foot] : stamps_) {
    if (!Overlap(place, area)) continue;
    // Rastered at the stamp's full size even if only a part shows, so that a picture cut by two
    // areas matches at the cut.
    target.Blend(*picture.Raster({place.width, place.height, tint}), place.x - area.x, place.y - area.y);
  }
  return target;
}

}  // namespace quorvel
