#include "ui/views/war/terrain_minimap.h"

#include "engine/canvas/painter.h"

namespace quorvel {
namespace {

constexpr int kTilesetSide = 4;

// One for each entry, and the defenders' last.
constexpr Color kEntryColours[DataMapTile::kEntryPoints + 1] = {
    theme::kAttacker,     Color::Rgb(0xF2A23A), Color::Rgb(0xB760D6), Color::Rgb(0xF6EE7A),
    Color::Rgb(0xF08CB4), Color::Rgb(0x4FE0C8), theme::kDefender};

class DeploymentMap : public ui_minimap_render {
 public:
  void Draw(Painter& painter, Vec2 own_size) override {
    ui_minimap_render::Draw(painter, own_size);
    for (int y = 0; y < m_mapdata.height; ++y) {
      for (int x = 0; x < m_mapdata.width; ++x) {
        const int attr = m_mapdata.Tile(x, y).attr;
        if (attr == DataMapTile::kNoPoint) continue;
        const Rect cell = CellRect(x, y, own_size);
        const Rect mark = Rect::At(cell.Centre() - cell.Size() * 0.3f, cell.Size() * 0.6f);
        painter.FillRect(mark, kEntryColours[std::clamp(attr, 0, DataMapTile::kEntryPoints)]);
        painter.StrokeRect(mark, 0.5f, theme::kInk);
      }
    }
  }
};

}  // namespace

void ui_minimap_render::Init(const MapData& mapdata) {
  m_mapdata = mapdata;
  picture_ = nullptr;
}

Rect ui_minimap_render::MapRect(Vec2 own_size) const {
  const Vec2 cells{static_cast<float>(m_mapdata.width), static_cast<float>(m_mapdata.height)};
  const Vec2 shown = cells * std::min(own_size.x / cells.x, own_size.y / cells.y);
  return Rect::At((own_size - shown) / 2, shown);
}

Rect ui_minimap_render::CellRect(int x, int y, Vec2 own_size) const {
  const Rect map = MapRect(own_size);
  const float side = map.width / m_mapdata.width;
  return {map.x + side * x, map.y + side * y, side, side};
}

Bitmap ui_minimap_render::Render(int width, int height) const {
  const int side = (width + m_mapdata.width - 1) / m_mapdata.width;
  const SharedBitmap tileset = Sprite::Load("map/minimap").Raster({side * kTilesetSide, side * kTilesetSide});
  Bitmap picture(width, height);
  for (int y = 0; y < m_mapdata.height; ++y) {
    for (int x = 0; x < m_mapdata.width; ++x) {
      const auto code = static_cast<int>(m_mapdata.Tile(x, y).terrain);
      if (code == 0) continue;
      const Bitmap cell = tileset->Cropped(code % kTilesetSide * side, code / kTilesetSide * side, side, side);
      picture.Blend(cell, x * width / m_mapdata.width, (m_mapdata.height - 1 - y) * height / m_mapdata.height);
    }
  }
  return picture;
}

void ui_minimap_render::Draw(Painter& painter, Vec2 own_size) {
  if (m_mapdata.tiles.empty()) return;
  const Rect map = MapRect(own_size);
  const PixelRect pixels = painter.ToPixels(map);
  if (pixels.width <= 0 || pixels.height <= 0) return;
  if (!picture_ || picture_->width() != pixels.width || picture_->height() != pixels.height) {
    picture_ = std::make_shared<const Bitmap>(Render(pixels.width, pixels.height));
  }
  painter.FillRect(map, theme::kInk);
  painter.DrawBitmap(picture_, map);
  painter.StrokeRect(map, 1, theme::kBronze);
}

ui_l2mapview::ui_l2mapview()
    : m_minimap(panel.Add<DeploymentMap>("minimap")), legend_(panel.Add<Grid>("legend", 2, Vec2{0, theme::kLine})) {
  heading.SetActive(true);
  m_minimap.Extent(210);
  legend_.Extent(kFit);
  AddMainButton(panel, "ok", LANG::str("UI_OK"), WithSound([this] { Close(); }));
}

void ui_l2mapview::Show(const DataCity& city) {
  heading.text = city.Name();
  m_minimap.Init(city.story->map->l2maps.at(city.id));
  legend_.DestroyChildren();
  const auto add_key = [&](std::size_t slot, std::string caption) {
    Row& row = AddRow(legend_, "key");
    row.Add<Image>("colour", kEntryColours[slot]).Extent(8, 8);
    AddText(row, "name", std::move(caption));
  };
  for (std::size_t i = 0; i < std::min<std::size_t>(city.m_citylink.size(), DataMapTile::kEntryPoints); ++i) {
    add_key(i, city.m_citylink[i]->Name());
  }
  add_key(DataMapTile::kEntryPoints, LANG::str("DEFENDER_POS"));
  Present();
}

}  // namespace quorvel
