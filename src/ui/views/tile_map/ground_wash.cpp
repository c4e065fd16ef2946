/*
 * Computes colour changes for land and water at each tile. Random mottling and a map of the water
 * are filled and blurred first, since the second pass needs their smoothed values.
 */
#include "ui/views/tile_map/ground_wash.h"

#include <cmath>

namespace quorvel {
namespace {

// All relative to the land and water colours of the tileset.
constexpr Shade kForestFloor{-58, -38, -36}, kFoothills{-16, -26, -22}, kBareRock{-50, -56, -34}, kBog{-58, -40, -20};
// Indexed by the value of `SEASON`, so the order must follow that enum.
constexpr Shade kSeasonShades[] = {{-3, 4, 4}, {-11, -1, -4}, {13, -2, -10}, {6, 8, 34}};
constexpr Shade kSnow{46, 50, 98};
constexpr Shade kDry{20, 6, 8}, kMottle{34, 24, 20};
constexpr Shade kShallows{14, 16, 10}, kDeeps{-28, -26, -16};
constexpr float kEvenSnow = 0.6f;  // on a map without a climate
constexpr int kShelfWidth = 6, kMottleWidth = 3;

Shade ShadeOf(TERRAIN terrain) {
  switch (terrain) {
    case TERRAIN::SEN:
      return kForestFloor;
    case TERRAIN::SHAN:
      return kFoothills;
    case TERRAIN::NONE:
      return kBareRock;
    case TERRAIN::ZHAO:
      return kBog;
    default:
      return {};
  }
}

}  // namespace

GroundWash::GroundWash(const MapLayers& layers) {
  const TileGrid<TERRAIN>& terrain = layers.terrain();
  TileGrid<float> mottle(terrain.width(), terrain.height()), wet = mottle;
  Random random;
  terrain.ForEachTile([&](int x, int y) {
    mottle.At(x, y) = random.Range(-1.f, 1.f);
    wet.At(x, y) = terrain.At(x, y) == TERRAIN::SHUI;
  });
  mottle.Blur(kMottleWidth);
  wet.Blur(kShelfWidth);

  land = water = TileGrid<Shade>(terrain.width(), terrain.height());
  const bool climate = layers.config().climate;
  terrain.ForEachTile([&](int x, int y) {
    // Runs from -1 at the bottom row to almost 1 at the top: row 75 of 100 gives 0.5.
    const float north = climate ? 2.f * y / terrain.height() - 1 : 0;
    Shade ground = kSeasonShades[static_cast<int>(layers.season())] + kDry * north + kMottle * mottle.At(x, y);
    if (layers.season() == SEASON::WINTER) {
      // Before mottling, 0.5 to the north gives full snow and 0.5 to the south leaves 0.1.
      const float snow = std::clamp(kEvenSnow + north + mottle.At(x, y), 0.f, 1.f);
      ground = ground * (1 - snow) + kSnow * snow;
    }
    // The terrain's shade comes after the snow, so forests stay darker in winter too.
    land.At(x, y) = ground + ShadeOf(terrain.At(x, y));
    // The cube keeps half-wet places shallow: 0.5 becomes 0.125.
    const float depth = std::pow(wet.At(x, y), 3.f);
    water.At(x, y) = kShallows * (1 - depth) + kDeeps * depth;
  });
}

}  // namespace quorvel
