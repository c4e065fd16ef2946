#pragma once

#include "engine/canvas/sprite.h"
#include "engine/scene/node.h"

namespace quorvel {

// A picture stretched over its rectangle, or a plain colour when it has no sprite. It lets taps through unless it is
// given a handler or `blocks_input`.
class Image : public Node {
 public:
  // Starts at the sprite's own size.
  explicit Image(Sprite picture = {}, Color tint = kWhite);
  // A packaged picture.
  explicit Image(std::string_view resource, Color tint = kWhite) : Image(Sprite::Load(resource), tint) {}
  explicit Image(Color plain) : solid(true), color(plain) {}

  void Draw(Painter& painter, Vec2 own_size) override;

  enum class Fit { Stretch, Contain, Cover, Tile };

  Sprite sprite;
  bool solid = false;  // without a sprite, draw `color` rather than nothing
  Color color;
  Fit fit = Fit::Stretch;
  float fill_amount = 1;  // the share that is shown, from the left
  Vec2 tile_size;         // of one tile; the sprite's own size when zero
  Vec2 tile_offset;       // in tiles

 private:
  void DrawTiles(Painter& painter, const Rect& area) const;
};

}  // namespace quorvel
