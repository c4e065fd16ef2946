#pragma once

#include "core/records/story.h"
#include "ui/toolkit/parts.h"

namespace quorvel {

// A whole battlefield drawn small from its own art, as large as fits with square cells.
class ui_minimap_render : public Node {
 public:
  void Init(const MapData& mapdata, SEASON season);
  // In the node's space; y counts from the bottom.
  Rect CellRect(int x, int y, Vec2 own_size) const;
  void Draw(Painter& painter, Vec2 own_size) override;

 protected:
  MapData m_mapdata;
  SEASON season_ = SEASON::SPRING;

 private:
  Rect MapRect(Vec2 own_size) const;
  Bitmap Render(int width, int height) const;

  SharedBitmap picture_;
};

// A city's battlefield with the cells where each neighbour's armies enter and where its defenders stand.
class ui_l2mapview : public Dialog {
 public:
  ui_l2mapview();

  void Show(const DataCity& city);
  void Close() { Dismiss(); }

 private:
  ui_minimap_render& m_minimap;
  Grid& legend_;
};

}  // namespace quorvel
