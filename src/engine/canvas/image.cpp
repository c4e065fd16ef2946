/*
 * Draws a sprite or plain colour over a node's rectangle: stretched, fitted inside, covering or
 * tiled. Draw clips first where the picture may overrun or is partly filled, then hands tiles to
 * DrawTiles.
 */
#include "engine/canvas/image.h"

#include "engine/canvas/painter.h"

namespace quorvel {

Image::Image(Sprite picture, Color tint) : sprite(std::move(picture)), color(tint) { size = sprite.Size(); }

void Image::Draw(Painter& painter, Vec2 own_size) {
  if (!sprite && !solid) return;
  const Rect area = Rect::At({}, own_size);
  if (fill_amount < 1 || fit != Fit::Stretch)
    painter.Clip({0, 0, own_size.x * std::clamp(fill_amount, 0.f, 1.f), own_size.y});
  if (!sprite) return painter.FillRect(area, color);
  if (fit == Fit::Stretch) return painter.DrawSprite(sprite, area, color);
  if (fit == Fit::Tile) return DrawTiles(painter, area);

  const Vec2 natural = sprite.Size();
  // A 50 by 50 sprite in a 100 by 50 box has ratios 2 and 1: Contain shows it at 50 by 50, Cover
  // at 100 by 100.
  const auto [least, most] = std::minmax({own_size.x / natural.x, own_size.y / natural.y});
  const Vec2 shown = natural * (fit == Fit::Contain ? least : most);
  painter.DrawSprite(sprite, Rect::At((own_size - shown) / 2, shown), color);
}

void Image::DrawTiles(Painter& painter, const Rect& area) const {
  const Vec2 tile = tile_size.x > 0 && tile_size.y > 0 ? tile_size : sprite.Size();
  const Rect seen = area.Intersection(painter.Visible());
  const auto first_edge = [](float from, float step, float offset) {
    // The last tile edge at or before `from`: 27 with step 10 and offset 0.5 gives 25.
    return (std::floor(from / step + offset) - offset) * step;
  };
  for (float y = first_edge(seen.y, tile.y, tile_offset.y); y < seen.Top(); y += tile.y) {
    for (float x = first_edge(seen.x, tile.x, tile_offset.x); x < seen.Right(); x += tile.x) {
      painter.DrawSprite(sprite, Rect::At({x, y}, tile), color);
    }
  }
}

}  // namespace quorvel
