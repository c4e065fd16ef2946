#pragma once

#include "ui/views/tile_map/map_scroll.h"

namespace quorvel {

// A whole screen on which one map can be dragged about.
class MapViewer : public MapScroll {
 public:
  MapViewer();
  // A map smaller than the screen stands in its middle.
  void Arrange(Vec2 own_size) override;

 protected:
  void Frame(Node& map);
};

// A packaged battle map in the reduced renderer.
class ReducedMapViewer : public MapViewer {
 public:
  void MakeMap();
};

// A story's campaign map in the game's own renderer.
class TestMap : public MapViewer {
 public:
  void LoadMap(int storyid);
};

// A packaged battle map as its terrain codes.
class l2_mapviewer : public MapViewer {
 public:
  void ShowTerrainInfo();
};

}  // namespace quorvel
