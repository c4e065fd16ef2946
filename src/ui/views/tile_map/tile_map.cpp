/*
 * Shows a map as a grid of square pixel chunks, painted when first needed and kept while near the
 * window. Their pixels come either from a season's picture, stretched over the map, or from
 * terrain layers by way of a painter. Draw finds the chunks in sight, has PaintChunks add the
 * missing ones within the frame's time, and shows them. A change of season, tint or magnification
 * moves finished chunks to the stale list, which covers the window until fresh ones fill it.
 * PaintWholeMap makes one bitmap without chunks.
 */
#include "ui/views/tile_map/tile_map.h"

#include <numeric>

#include "core/services/media.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "ui/views/tile_map/autotile.h"

namespace quorvel {
namespace {

constexpr int kChunkPixels = 128;
constexpr int kKeptChunks = 4;  // on each side of the window
// A story may ask for any scale; beyond these the tileset could not be rasterised.
constexpr float kSmallestTilePixels = 1, kLargestTilePixels = 1024;

// Scenery has its own source, so that a map looks the same at each visit and no rule's draw depends on it.
Random SceneryRandom(const MapData& map) {
  // The order of tiles counts as well as their kinds: terrains 2, 3 give (31 + 2) * 31 + 3 = 1026,
  // while 3, 2 give 1056. Unsigned overflow on large maps merely wraps.
  return Random(std::accumulate(
      map.tiles.begin(), map.tiles.end(), std::uint64_t{1},
      [](auto seed, const DataMapTile& tile) { return seed * 31 + static_cast<std::uint64_t>(tile.terrain); }));
}

std::string FirstPictureReference(const MapData& map) {
  for (const auto& [season, reference] : map.texturedata) {
    if (!reference.empty()) return reference;
  }
  return {};
}

// The part `area` of `source` as if that were stretched smoothly to `whole` pixels.
Bitmap Magnified(const Bitmap& source, Vec2 whole, const PixelRect& area) {
  const Vec2 step{source.width() / whole.x, source.height() / whole.y};
  Bitmap part(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      part.At(x, y) = source.Sample(Vec2{area.x + x + 0.5f, area.y + y + 0.5f} * step - kCentre);
    }
  }
  return part;
}

}  // namespace

ui_map::ui_map(ui_mapcfg config) : m_mapcfg(std::move(config)) { Place(kBottomLeft, {}, {}); }

void ui_map::LoadMap(const MapData& mapdata) {
  m_mapdata = mapdata;
  map_tilesize *= TileScaleOf(mapdata);
  map_size_width = mapdata.width * map_tilesize;
  map_size_height = mapdata.height * map_tilesize;
  size = {map_size_width, map_size_height};
  m_use_system_map = FirstPictureReference(mapdata).empty();
  if (!m_use_system_map) return;
  // Direct mode only fills the tile numbers. It makes no layers, so Draw paints nothing for such a
  // map.
  if (m_mapcfg.render_mode == RENDER_MODE::DIRECT) return NumberTilesDirectly();
  // The layers keep a reference to `m_mapcfg`, which must therefore stay in place as long as they
  // do.
  layers_ = std::make_unique<MapLayers>(mapdata, m_mapcfg, map_tilesize, SceneryRandom(mapdata));
}

void ui_map::NumberTilesDirectly() {
  const TileGrid<TERRAIN> terrain = TerrainOf(m_mapdata);
  m_rendergtiles = {terrain.width(), terrain.height()};
  terrain.ForEachTile(
      [&](int x, int y) { m_rendergtiles.At(x, y) = Terrain2TileIdDirect(terrain, x, y, terrain.At(x, y)); });
}

void ui_map::SetSeason(int season) {
  if (!m_use_system_map) {
    picture_ = SeasonPicture(season);
  } else if (layers_ && season >= static_cast<int>(SEASON::SPRING) && season <= static_cast<int>(SEASON::WINTER)) {
    layers_->SetSeason(static_cast<SEASON>(season));
  }
  Retire();
  // The painter fixed its stamps' colours and its wash when it was made, so a new season needs a
  // new one.
  map_painter_.reset();
}

Sprite ui_map::SeasonPicture(int season) {
  Sprite& cached = season_pictures_[season];
  // A failed load leaves an empty entry, which does not count as cached; the next call tries
  // again.
  if (cached) return cached;
  const std::string* own = m_mapdata.texturedata.Find(season);
  const std::string reference = own && !own->empty() ? *own : FirstPictureReference(m_mapdata);
  LogWarning("set season res_str=" + reference);
  cached = GetStoryPicture(reference, ResType::NONE);
  if (!cached) LogWarning("no map picture for " + reference);
  return cached;
}

void ui_map::SetColor(float r, float g, float b, float a) {
  const auto level = [](float share) {
    return static_cast<std::uint8_t>(RoundToInt(255 * std::clamp(share, 0.f, 1.f)));
  };
  const Color tint{level(r), level(g), level(b), level(a)};
  // Only a real change discards chunks. The painter can stay, because the tint is applied to
  // finished chunks and not inside it.
  if (std::exchange(tint_, tint) != tint) Retire();
}

Vec2 ui_map::TileXY2Position(int x, int y, bool center) const {
  // `y` counts tiles from the top here, but the result counts units from the bottom: with tiles of
  // 10 on a map 100 high, the centre of row 0 is at 95.
  const Vec2 from_top = LocalTileXY2Position(x, y, center);
  return {from_top.x, map_size_height - from_top.y};
}

Vec2 ui_map::LocalTileXY2Position(int x, int y, bool center) const {
  const float inside = center ? 0.5f : 0;
  return Vec2{x + inside, y + inside} * map_tilesize;
}

// Chunks are stored with their place in map units, so they can still be drawn after the
// magnification changes. This must run while `pixels_per_unit_` is still the value they were
// painted at.
void ui_map::Retire() {
  const float chunk_units = kChunkPixels / pixels_per_unit_;
  std::vector<StaleChunk> stale;
  for (auto& [index, pixels] : chunks_) {
    const Vec2 size =
        Vec2{static_cast<float>(pixels->width()), static_cast<float>(pixels->height())} / pixels_per_unit_;
    const Vec2 top_left{index.first * chunk_units, map_size_height - index.second * chunk_units};
    stale.push_back({std::move(pixels), {top_left.x, top_left.y - size.y, size.x, size.y}});
  }
  // What was already stale is what the window shows, so it stays on top.
  std::ranges::move(stale_, std::back_inserter(stale));
  stale_ = std::move(stale);
  chunks_.clear();
}

Bitmap PaintWholeMap(const MapData& mapdata, const ui_mapcfg& config, int season, int width, int height) {
  const PixelRect whole{0, 0, width, height};
  if (const std::string reference = FirstPictureReference(mapdata); !reference.empty()) {
    const std::string* own = mapdata.texturedata.Find(season);
    const Sprite picture = GetStoryPicture(own && !own->empty() ? *own : reference, ResType::NONE);
    if (!picture) return Bitmap(width, height);
    const SharedBitmap source = picture.Raster({ToInt(picture.Size().x), ToInt(picture.Size().y)});
    return Magnified(*source, Vec2{static_cast<float>(width), static_cast<float>(height)}, whole);
  }
  // The tile size cancels out in the magnification below: 800 pixels for 50 tiles make 16 pixels a
  // tile at any scale. Only the width sets it, so `height` should keep the map's proportions.
  const float tile = 16 * TileScaleOf(mapdata);
  MapLayers layers(mapdata, config, tile, SceneryRandom(mapdata));
  if (season >= static_cast<int>(SEASON::SPRING) && season <= static_cast<int>(SEASON::WINTER)) {
    layers.SetSeason(static_cast<SEASON>(season));
  }
  return MapPainter(layers, static_cast<float>(width) / (mapdata.width * tile)).Paint(whole);
}

int ui_map::PixelsIn(float units) const { return FloorToInt(units * pixels_per_unit_); }

void ui_map::OnViewUpdate(ChunkIndex first, ChunkIndex last) {
  std::erase_if(chunks_, [&](const auto& chunk) {
    const auto [column, row] = chunk.first;
    // The largest distance outside the window on any side; inside it is 0 or less. With the window
    // starting at column 8, column 4 is kept and column 3 dropped.
    return std::max({first.first - column, column - last.first, first.second - row, row - last.second}) > kKeptChunks;
  });
}

ui_map::ChunkIndex ui_map::LastChunk() const {
  // Counted from the last pixel: a map 256 pixels wide ends in chunk 255 / 128 = 1, without an
  // empty chunk 2.
  return {(PixelsIn(map_size_width) - 1) / kChunkPixels, (PixelsIn(map_size_height) - 1) / kChunkPixels};
}

bool ui_map::PaintChunks(Painter& painter, ChunkIndex first, ChunkIndex last, bool at_least_one) {
  const ChunkIndex end = LastChunk();
  for (int row = std::max(first.second, 0); row <= std::min(last.second, end.second); ++row) {
    for (int column = std::max(first.first, 0); column <= std::min(last.first, end.first); ++column) {
      if (chunks_.contains({column, row})) continue;
      // The first missing chunk uses up the allowance, so even a frame with no time left can make
      // progress.
      if (!std::exchange(at_least_one, false) && !painter.TimeLeft()) return false;
      // Rather than wait for the tileset, a frame shows what it has; without a deadline, as for a capture, it waits.
      if (layers_ && !map_painter_ && painter.Timed() && !MapPainter::PicturesReady(*layers_, pixels_per_unit_)) {
        return false;
      }
      Chunk({column, row});
    }
  }
  return true;
}

const SharedBitmap& ui_map::Chunk(ChunkIndex index) {
  SharedBitmap& chunk = chunks_[index];
  if (chunk) return chunk;

  // One pixel more than its share, so that rounding its place never opens a gap.
  const int left = index.first * kChunkPixels, top = index.second * kChunkPixels;
  const PixelRect area{left, top, std::min(kChunkPixels + 1, PixelsIn(map_size_width) - left),
                       std::min(kChunkPixels + 1, PixelsIn(map_size_height) - top)};
  Bitmap pixels;
  if (layers_) {
    if (!map_painter_) map_painter_ = std::make_unique<MapPainter>(*layers_, pixels_per_unit_);
    pixels = map_painter_->Paint(area);
  } else {
    const SharedBitmap source = picture_.Raster({ToInt(picture_.Size().x), ToInt(picture_.Size().y)});
    pixels = Magnified(*source, Vec2{map_size_width, map_size_height} * pixels_per_unit_, area);
  }
  // Tinted here, since the software renderer copies plain pixels far faster than it tints them.
  if (tint_ != kWhite) pixels.Tint(tint_);
  return chunk = std::make_shared<const Bitmap>(std::move(pixels));
}

void ui_map::Draw(Painter& painter, Vec2 /*own_size*/) {
  const Rect seen = painter.Visible().Intersection({0, 0, map_size_width, map_size_height});
  if (seen.Empty() || (!layers_ && !picture_)) return;
  if (pixels_per_unit_ != painter.PixelsPerUnit()) {
    // Retire needs the old magnification, so it comes before the new one is stored. Before the
    // first drawing there is none.
    if (pixels_per_unit_ > 0) Retire();
    map_painter_.reset();
    pixels_per_unit_ = painter.PixelsPerUnit();
  }
  const float tile_pixels = map_tilesize * pixels_per_unit_;
  if (tile_pixels < kSmallestTilePixels || tile_pixels > kLargestTilePixels) return;

  const auto chunk_at = [&](float units, float limit) {
    // The map's far edge lies one past its last pixel; without the limit it could name a chunk
    // that does not exist.
    return std::min(PixelsIn(units), PixelsIn(limit) - 1) / kChunkPixels;
  };
  const ChunkIndex first{chunk_at(seen.x, map_size_width), chunk_at(map_size_height - seen.Top(), map_size_height)};
  const ChunkIndex last{chunk_at(seen.Right(), map_size_width), chunk_at(map_size_height - seen.y, map_size_height)};
  OnViewUpdate(first, last);
  const bool complete = PaintChunks(painter, first, last, true);
  const float chunk_units = kChunkPixels / pixels_per_unit_;
  for (int row = first.second; row <= last.second; ++row) {
    for (int column = first.first; column <= last.first; ++column) {
      const auto chunk = chunks_.find({column, row});
      if (chunk != chunks_.end()) {
        painter.DrawPixels(chunk->second, {column * chunk_units, map_size_height - row * chunk_units});
      }
    }
  }
  // Stale pixels go over the fresh chunks until the window is complete, so the new look appears
  // all at once and not chunk by chunk.
  if (!complete) {
    for (const auto& [pixels, place] : stale_) painter.DrawBitmap(pixels, place);
    return;
  }
  stale_.clear();
  // The ring around the window, which scrolling shows next.
  if (painter.Timed()) {
    // Nothing is forced here: the ring uses only time left over, and PaintChunks cuts it off at
    // the map's edges.
    PaintChunks(painter, {first.first - 1, first.second - 1}, {last.first + 1, last.second + 1}, false);
  }
}

}  // namespace quorvel
