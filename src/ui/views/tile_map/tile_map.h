#pragma once

#include <map>
#include <memory>

#include "core/records/map.h"
#include "engine/scene/node.h"
#include "ui/views/tile_map/map_painter.h"

namespace quorvel {

// Shows one tile map: either drawn from its terrain (a system map) or the story's own picture of the season. Its
// pivot is its bottom left corner and its size is the map's. It paints what can be seen of it in square chunks and
// keeps those near the window, so an owner scrolls it simply by moving it. A frame paints only as many chunks as its
// deadline leaves time for; until the window is painted, what it showed before a change of season, tint or
// magnification stays over the new chunks.
class ui_map : public Node {
 public:
  explicit ui_map(ui_mapcfg config = ui_mapcfg::Campaign());

  // Once for each renderer. The tiles must have been decoded.
  void LoadMap(const MapData& mapdata);
  // 0..3, as `SEASON`; a system map ignores other values.
  void SetSeason(int season);
  // Multiplies the whole map, for the weather.
  void SetColor(float r, float g, float b, float a);

  // Here y counts rows from the top, as a city's position does.
  Vec2 TileXY2Position(int x, int y, bool center) const;
  Vec2 LocalTileXY2Position(int x, int y, bool center) const;
  bool inmap(int x, int y) const { return x >= 0 && x < m_mapdata.width && y >= 0 && y < m_mapdata.height; }

  void Draw(Painter& painter, Vec2 own_size) override;

  MapData m_mapdata;
  const ui_mapcfg m_mapcfg;
  bool m_use_system_map = true;
  float map_tilesize = 16;  // may be set before loading, which multiplies it by the map's scale
  float map_size_width = 0, map_size_height = 0;
  TileGrid<int> m_rendergtiles;  // filled in `RENDER_MODE::DIRECT` only

 private:
  using ChunkIndex = std::pair<int, int>;  // column, and row from the top
  // A chunk of an earlier look of the map, where it lay.
  struct StaleChunk {
    SharedBitmap pixels;
    Rect place;
  };

  void NumberTilesDirectly();
  Sprite SeasonPicture(int season);
  // The map's look changes: the chunks painted so far become stale.
  void Retire();
  // Frees the chunks that the window has left well behind.
  void OnViewUpdate(ChunkIndex first, ChunkIndex last);
  // Paints the missing chunks from `first` to `last` while the frame has time, and one at least if `at_least_one`;
  // false when some are left for later.
  bool PaintChunks(Painter& painter, ChunkIndex first, ChunkIndex last, bool at_least_one);
  const SharedBitmap& Chunk(ChunkIndex index);
  ChunkIndex LastChunk() const;
  int PixelsIn(float units) const;

  std::unique_ptr<MapLayers> layers_;
  std::unique_ptr<MapPainter> map_painter_;
  std::map<int, Sprite> season_pictures_;
  Sprite picture_;
  Color tint_;
  float pixels_per_unit_ = 0;
  std::map<ChunkIndex, SharedBitmap> chunks_;
  std::vector<StaleChunk> stale_;  // drawn in order, over the chunks
};

// The whole of a map as `ui_map` shows it in a season (0..3), in `width` by `height` pixels.
Bitmap PaintWholeMap(const MapData& mapdata, const ui_mapcfg& config, int season, int width, int height);

}  // namespace quorvel
