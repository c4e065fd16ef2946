#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/painter.h"
#include "ui/views/tile_map/ground_warp.h"
#include "ui/views/tile_map/ground_wash.h"

namespace quorvel {

// Paints parts of a map as it looks in one season at one magnification. Parts painted apart join exactly.
class MapPainter {
 public:
  // `layers` must outlive the painter.
  MapPainter(const MapLayers& layers, float pixels_per_unit);

  // Whether a painter at this magnification can be made at once; if not, what it waits for is started.
  static bool PicturesReady(const MapLayers& layers, float pixels_per_unit);

  // `area` counts pixels from the map's top left corner. The result is opaque.
  Bitmap Paint(const PixelRect& area) const;

 private:
  // A decoration, bridge or building, with the height of its foot on the map.
  struct Stamp {
    Sprite picture;
    PixelRect place;
    Color tint;
    float foot;
  };

  void AddStamp(const Sprite& picture, Vec2 centre, Vec2 size, Color tint, float foot);
  void AddCliff(const RenderObjectData& cliff);
  void FillCliffGaps();
  void GenDecorations();
  void GenBridges();
  void GenBuilding();
  void ResortObjects();

  int TileEdge(int tiles) const;
  Bitmap PaintGround(const PixelRect& area) const;
  Bitmap PaintWarpedGround(const PixelRect& area) const;
  void PaintTile(int x, int y, const PixelRect& area, Bitmap& target) const;
  Color Piece(int id, int column, int row) const;

  const MapLayers& layers_;
  const ui_mapcfg& config_;
  GroundWash wash_;
  std::optional<GroundWarp> warp_;
  float pixels_per_unit_, tile_pixels_;
  int cell_;  // the side of one cell of `tileset_`
  int tileset_columns_;
  SharedBitmap tileset_, water_;
  std::vector<SharedBitmap> grass_;
  std::vector<Stamp> stamps_;
};

}  // namespace quorvel
