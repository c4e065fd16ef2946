/*
 * Draws a whole battlefield scaled to fit its node, and a dialog that shows it with a legend. The
 * terrain is painted into a bitmap that is kept between frames; castle frames and deployment marks
 * are drawn over it each time. `Init` must supply a map before anything appears. `MapRect` and
 * `CellRect` place the picture and the marks alike, so both stay aligned at any size. Marks and
 * legend take their colours from the same table by the same index.
 */
#include "ui/views/war/terrain_minimap.h"

#include "core/records/display_names.h"
#include "engine/canvas/painter.h"
#include "ui/views/tile_map/tile_map.h"

namespace quorvel {
namespace {

// One for each entry, and the defenders' last.
constexpr Color kEntryColours[DataMapTile::kEntryPoints + 1] = {
    theme::kAttacker,     Color::Rgb(0xF2A23A), Color::Rgb(0xB760D6), Color::Rgb(0xF6EE7A),
    Color::Rgb(0xF08CB4), Color::Rgb(0x4FE0C8), theme::kDefender};
constexpr Color kCastleColour = theme::kGold;

// Where each side's armies stand.
class DeploymentMap : public ui_minimap_render {
 public:
  // The base class goes first, so that the marks lie on top of the terrain and the castle frames.
  void Draw(Painter& painter, Vec2 own_size) override {
    ui_minimap_render::Draw(painter, own_size);
    for (int y = 0; y < m_mapdata.height; ++y) {
      for (int x = 0; x < m_mapdata.width; ++x) {
        const DataMapTile& tile = m_mapdata.Tile(x, y);
        if (tile.attr == DataMapTile::kNoPoint) continue;
        const Rect cell = CellRect(x, y, own_size);
        // See-through, so that the castle or the ford under the mark still shows.
        const Rect mark = Rect::At(cell.Centre() - cell.Size() * 0.32f, cell.Size() * 0.64f);
        // The tile's value is the index of its entry; `kEntryPoints` itself stands for the
        // defenders. Clamping keeps any other value inside the table.
        const Color colour = kEntryColours[std::clamp(tile.attr, 0, DataMapTile::kEntryPoints)];
        painter.FillRect(mark, colour.Faded(0.3f));
        painter.StrokeRect(mark, 1.2f, colour);
        // A thin dark line along the middle of the coloured one sets the mark off from ground of a
        // similar colour.
        painter.StrokeRect(mark, 0.4f, theme::kInk);
      }
    }
  }
};

}  // namespace

// The map is copied, so the changed scale does not touch the story's own record. Dropping the
// picture is essential: `Draw` compares only sizes and would go on showing the previous city.
void ui_minimap_render::Init(const MapData& mapdata, SEASON season) {
  m_mapdata = mapdata;
  m_mapdata.scale_min = 1;  // as on the battlefield, whose ground keeps to the cells
  season_ = season;
  picture_ = nullptr;
}

// The largest centred rectangle with square cells. A map of 30 by 20 cells in a node of 210 by 210
// gets 7 units a cell, hence 210 by 140, placed 35 from the top. Both dimensions of the map must
// be above zero.
Rect ui_minimap_render::MapRect(Vec2 own_size) const {
  const Vec2 cells{static_cast<float>(m_mapdata.width), static_cast<float>(m_mapdata.height)};
  const Vec2 shown = cells * std::min(own_size.x / cells.x, own_size.y / cells.y);
  return Rect::At((own_size - shown) / 2, shown);
}

// In that example, cell (2, 1) starts at x = 0 + 2 * 7 = 14 and y = 35 + 7 = 42. One side length
// serves both directions because `MapRect` keeps the proportions.
Rect ui_minimap_render::CellRect(int x, int y, Vec2 own_size) const {
  const Rect map = MapRect(own_size);
  const float side = map.width / m_mapdata.width;
  return {map.x + side * x, map.y + side * y, side, side};
}

Bitmap ui_minimap_render::Render(int width, int height) const {
  return PaintWholeMap(m_mapdata, ui_mapcfg::Battle(), static_cast<int>(season_), width, height);
}

void ui_minimap_render::Draw(Painter& painter, Vec2 own_size) {
  if (m_mapdata.tiles.empty()) return;
  const Rect map = MapRect(own_size);
  const PixelRect pixels = painter.ToPixels(map);
  if (pixels.width <= 0 || pixels.height <= 0) return;
  // Painting the terrain is repeated only after `Init` or when the size in pixels changes, so the
  // bitmap matches the screen without being painted every frame.
  if (!picture_ || picture_->width() != pixels.width || picture_->height() != pixels.height) {
    picture_ = std::make_shared<const Bitmap>(Render(pixels.width, pixels.height));
  }
  painter.FillRect(map, theme::kInk);
  painter.DrawBitmap(picture_, map);
  // The castle cells, which the attacker must take, framed so that they stand out at this size.
  for (int y = 0; y < m_mapdata.height; ++y) {
    for (int x = 0; x < m_mapdata.width; ++x) {
      if (m_mapdata.Tile(x, y).terrain != TERRAIN::CHENG) continue;
      const Rect cell = CellRect(x, y, own_size);
      painter.StrokeRect(Rect::At(cell.Centre() - cell.Size() * 0.46f, cell.Size() * 0.92f), 1.4f, kCastleColour);
    }
  }
  // Drawn last, so that the border covers castle frames at the edge.
  painter.StrokeRect(map, 1, theme::kBronze);
}

ui_l2mapview::ui_l2mapview()
    : m_minimap(panel.Add<DeploymentMap>("minimap")), legend_(panel.Add<Grid>("legend", 2, Vec2{0, theme::kLine})) {
  heading.SetActive(true);
  m_minimap.Extent(210);
  legend_.Extent(kFit);
  AddMainButton(panel, "ok", LANG::str("UI_OK"), WithSound([this] { Close(); }));
}

// Can be called for one city after another: the legend is emptied and built again, as the number
// of neighbours differs.
void ui_l2mapview::Show(const DataCity& city) {
  heading.text = city.Name();
  m_minimap.Init(city.story->map->l2maps.at(city.id), city.story->Season());
  legend_.DestroyChildren();
  const auto add_key = [&](std::size_t slot, std::string caption) {
    Row& row = AddRow(legend_, "key");
    row.Add<Image>("colour", kEntryColours[slot]).Extent(8, 8);
    AddText(row, "name", std::move(caption));
  };
  // The neighbour at position i gets colour i, the one a tile with `attr` i is marked in. A city
  // with three links fills slots 0 to 2; links beyond `kEntryPoints` get no key, since there is no
  // colour for them.
  for (std::size_t i = 0; i < std::min<std::size_t>(city.m_citylink.size(), DataMapTile::kEntryPoints); ++i) {
    add_key(i, city.m_citylink[i]->Name());
  }
  add_key(DataMapTile::kEntryPoints, LANG::str("DEFENDER_POS"));
  Row& castle = AddRow(legend_, "key");
  castle.Add<Image>("colour", kCastleColour).Extent(8, 8);
  AddText(castle, "name", GetTerrianName(TERRAIN::CHENG));
  Present();
}

}  // namespace quorvel
