/*
 * Turns small maps written as text into layers, pictures and live map nodes, and checks the pieces
 * chosen, the objects placed and the pixels painted. MapOf builds the tiles and LayersOf the
 * layers, with a fixed seed so that random choices repeat. The first tests read layers directly;
 * later ones compare whole pictures, which catches seams, stale chunks and half-changed seasons.
 * Pictures are comparable only if both maps took the same seasons in the same order, because
 * season changes draw on a map's random source.
 */
#include "ui/views/tile_map/tile_map.h"

#include <gmock/gmock.h>

#include <set>
#include <thread>

#include "core/storage/encoding.h"
#include "core/store/datacenter.h"
#include "core/support/scratch_data_folder.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/canvas/renderer.h"
#include "ui/views/tile_map/autotile.h"

namespace quorvel {
namespace {

using testing::ElementsAre;

// Rows from the top.
MapData MapOf(const std::vector<std::string>& rows) {
  // A character's position is its TERRAIN value, so this order must follow the enum. A character
  // not listed here would give no valid terrain.
  constexpr std::string_view kLegend = "#.=T^~mCG";
  MapData map{.width = static_cast<int>(rows[0].size()), .height = static_cast<int>(rows.size())};
  // Tiles are stored from the bottom row up, so the last row of text goes in first. Rows must be
  // as long as the first, which sets the width.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (const char tile : *row) map.tiles.push_back({static_cast<TERRAIN>(kLegend.find(tile))});
  }
  return map;
}

// Twelve columns by eight rows, using each character of the legend; at 16 a tile that is 192 by
// 128.
const std::vector<std::string> kEveryTerrain = {"###^TT..~~~~", "###^T.m.~~~~", "#G#^..m..~~~", ".=..C====.~~",
                                                ".====..~=~~~", "TT.....~=~.~", "T..^^..~=...", "...^#..~=..."};

MapLayers LayersOf(const std::vector<std::string>& rows, std::uint64_t seed = 1) {
  // Made once and shared by the calls. The tile size of 16 passed below is what the positions
  // expected in the tests rest on.
  static const ui_mapcfg config = ui_mapcfg::Campaign();
  return {MapOf(rows), config, 16, Random(seed)};
}

Bitmap Capture(ui_map& map, float scale = 1) {
  return CaptureNode(map, ToInt(map.size.x * scale), ToInt(map.size.y * scale));
}

TEST(TileMap, TheMiddleTileGetsThePieceThatFitsItsNeighbours) {
  const struct {
    std::vector<std::string> rows;
    // Numbers of the expected pieces in the two layers; 0 means that the layer has no piece on
    // that tile.
    int land, road;
  } cases[] = {
      {{"."}, 46, 0},   // land goes on beyond the edge
      {{"="}, 46, 54},  // and roads run off it
      {{"~~~", "~.~", "~~~"}, 47, 0},
      {{".~.", "~..", ".~."}, 5, 0},  // corners count only with both sides
      {{"~..", "...", "..."}, 45, 0},
      {{"~~~", "~..", "~.."}, 34, 0},
      {{"...", "C=G", "..."}, 46, 55},
      {{".=.", ".==", "..."}, 46, 58},
      {{"...", ".=.", "..."}, 46, 0},
      {{"...", ".==", ".=="}, 46, 0},  // no piece for a block of road
  };
  for (const auto& [rows, land, road] : cases) {
    const MapLayers layers = LayersOf(rows);
    // The grids are square with an odd side, so this is the centre both ways: 3 / 2 = 1 and 1 / 2
    // = 0.
    const int middle = static_cast<int>(rows.size()) / 2;
    EXPECT_EQ(layers.Layer(RENDER_LAYER::LAND).tileid.At(middle, middle), land) << testing::PrintToString(rows);
    EXPECT_EQ(layers.Layer(RENDER_LAYER::ROAD).tileid.At(middle, middle), road) << testing::PrintToString(rows);
  }
}

TEST(TileMap, ARoadBetweenWatersIsABridgeWithNoLandUnderIt) {
  // Kind 1 has water above and below, kind 2 has it left and right. With water on all four sides
  // kind 2 is chosen.
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"~~~", ".=.", "~~~"}, 1}, {{"~.~", "~=~", "~.~"}, 2}, {{"~~~", "~=~", "~~~"}, 2}};
  for (const auto& [rows, kind] : cases) {
    const MapLayers layers = LayersOf(rows);
    EXPECT_THAT(layers.Layer(RENDER_LAYER::ROAD).objectlist, ElementsAre(testing::Field(&RenderObjectData::id, kind)));
    EXPECT_EQ(layers.Layer(RENDER_LAYER::LAND).tileid.At(1, 1), 0);
  }
  EXPECT_TRUE(LayersOf({"=~"}).Layer(RENDER_LAYER::ROAD).objectlist.empty()) << "the edge is not water";
}

TEST(TileMap, CliffsComeInGroupsThatCoverTheirRunAndMountainsSingly) {
  std::set<int> cliff_sizes;
  for (int seed = 0; seed < 20; ++seed) {
    // Ten tiles, seven of one cliff run and three mountains. Several seeds are needed for each of
    // the group sizes 1, 2 and 3 to turn up.
    const MapLayers layers = LayersOf({"#######^^^"}, seed);
    int covered = 0;
    for (const RenderObjectData& hill : layers.Layer(RENDER_LAYER::HILL).objectlist) {
      covered += hill.tiles;
      // An object stands in the middle of the tiles it covers: a group of 3 from column 2 spans 32
      // to 80 and so lies at 32 + 24 = 56.
      EXPECT_FLOAT_EQ(hill.pos.x, 16 * hill.x + 8 * hill.tiles);
      EXPECT_NEAR(hill.pos.y, 8, 16.f / 3);
      if (hill.tr == TERRAIN::NONE) cliff_sizes.insert(hill.tiles);
      EXPECT_TRUE(hill.tr == TERRAIN::NONE || hill.tiles == 1);
    }
    // Together the objects cover the row exactly, with no gap and no overlap.
    EXPECT_EQ(covered, 10);
  }
  EXPECT_THAT(cliff_sizes, ElementsAre(1, 2, 3));
}

TEST(TileMap, SeasonsRecolourTheTreesInTheirShares) {
  // 25 rows of 40 make 1000 trees, so the counts below stand for 80 and 25 per cent, give or take
  // the luck of the draw.
  MapLayers layers = LayersOf(std::vector<std::string>(25, std::string(40, 'T')));
  const auto count = [&](Color colour) {
    return std::ranges::count(layers.Layer(RENDER_LAYER::TREE).objectlist, colour, &RenderObjectData::color);
  };
  layers.SetSeason(SEASON::WINTER);
  EXPECT_NEAR(count(layers.config().m_tree_white), 800, 50);
  layers.SetSeason(SEASON::AUTURM);
  EXPECT_NEAR(count(layers.config().m_tree_red), 250, 50);
  // Each season colours the trees afresh, so none of winter's white may be left.
  EXPECT_EQ(count(layers.config().m_tree_white), 0);
}

TEST(TileMap, PositionsFollowTheScaledTileSize) {
  // A scale of zero or less is treated as 1: 24 * 1.5 = 36, while 0 and -2 both give 24.
  for (const auto& [scale, tile] : {std::pair{1.5f, 36.f}, {0.f, 24.f}, {-2.f, 24.f}}) {
    MapData data = MapOf({"...", "..."});
    data.scale_min = scale;
    ui_map map;
    map.map_tilesize = 24;
    map.LoadMap(data);
    EXPECT_EQ(map.size, (Vec2{3 * tile, 2 * tile}));
    // Rows count from the top here: the centre of row 0 of two lies one and a half tiles above the
    // bottom.
    EXPECT_EQ(map.TileXY2Position(0, 0, true), (Vec2{0.5f * tile, 1.5f * tile}));
    EXPECT_EQ(map.LocalTileXY2Position(2, 1, false), (Vec2{2 * tile, tile}));
    EXPECT_TRUE(map.inmap(2, 1) && !map.inmap(3, 1) && !map.inmap(0, -1));
  }
}

TEST(TileMap, DirectModeNumbersTilesByTerrain) {
  ui_mapcfg config = ui_mapcfg::Campaign();
  config.render_mode = RENDER_MODE::DIRECT;
  ui_map map(config);
  map.LoadMap(MapOf({"#G#G~"}));
  // The two G tiles get different numbers, 8 and then 9; the others take the value of their
  // terrain.
  for (int x = 0; const int id : {0, 8, 0, 9, 5}) EXPECT_EQ(map.m_rendergtiles.At(x++, 0), id);
}

TEST(TileMap, PartsPaintedApartJoinWithoutSeams) {
  const MapLayers layers = LayersOf(kEveryTerrain);
  // At 1.37 a tile is 21.92 pixels wide, so its edges fall between pixels, where seams would show.
  for (const float scale : {2.f, 1.37f}) {
    const MapPainter painter(layers, scale);
    const Bitmap whole = painter.Paint({0, 0, ToInt(192 * scale), ToInt(128 * scale)});
    EXPECT_TRUE(whole.Opaque());
    EXPECT_EQ(std::ranges::count(whole.pixels(), kBlack), 0) << "an unpainted pixel";
    // Starts and ends inside tiles, so pieces cut by the edge must match the same pixels of the
    // whole picture.
    const Bitmap part = painter.Paint({53, 37, 120, 90});
    EXPECT_TRUE(part.pixels() == whole.Cropped(53, 37, 120, 90).pixels()) << scale;
  }
}

TEST(TileMap, TheWholeMapInSmallIsTheBattlefieldAsItIsShown) {
  const ui_mapcfg config = ui_mapcfg::Battle();
  ui_map shown(config);
  shown.LoadMap(MapOf(kEveryTerrain));
  shown.SetSeason(static_cast<int>(SEASON::AUTURM));
  const float scale = 0.75f;
  // 144 by 96 is 192 by 128 at the scale of 0.75, so both pictures have the same size and can be
  // compared pixel by pixel.
  const Bitmap small = PaintWholeMap(shown.m_mapdata, config, static_cast<int>(SEASON::AUTURM), 144, 96);
  EXPECT_TRUE(small.pixels() == Capture(shown, scale).pixels());
}

// The tileset is drawn from its own list of masks; a cell out of order would put a shore inland.
TEST(TileMap, EachLandPieceIsSolidExactlyTowardsItsLandNeighbours) {
  const SharedBitmap tileset = Sprite::Load("map/autotiles").Raster({256, 256});
  // Nine tiles of land or water give 2^9 = 512 patterns. The middle is then forced to land, so
  // each case comes up twice.
  for (int pattern = 0; pattern < 512; ++pattern) {
    TileGrid<TERRAIN> land(3, 3);
    land.ForEachTile([&](int x, int y) { land.At(x, y) = pattern >> (3 * y + x) & 1 ? TERRAIN::PING : TERRAIN::SHUI; });
    land.At(1, 1) = TERRAIN::PING;
    const int id = DoAutoTile(land, 1, 1, TERRAIN::PING);
    land.ForEachTile([&](int x, int y) {
      const auto is_land = [&](int column, int row) { return land.At(column, row) == TERRAIN::PING; };
      // The tileset has 8 pieces of 32 pixels to a row: piece 46 starts at 6 * 32 = 192 across and
      // 5 * 32 = 160 down. The step x * 31 / 2 samples 0, 15 and 31, the two edges and the middle,
      // and 2 - y turns the map's upward rows into the picture's downward ones.
      const Color pixel = tileset->At(id % 8 * 32 + x * 31 / 2, id / 8 * 32 + (2 - y) * 31 / 2);
      // A corner is solid only if it and both sides next to it are land; for a side or the middle
      // the extra conditions add nothing.
      EXPECT_EQ(pixel.a == 255, is_land(x, y) && is_land(x, 1) && is_land(1, y)) << "piece " << id;
    });
  }
}

TEST(TileMap, ScrollingReusesChunksUntilTheWeatherOrSeasonChanges) {
  Node window;
  window.Place(kBottomLeft, {}, {60, 60});
  ui_map& map = window.Add<ui_map>("map");
  map.LoadMap(MapOf(kEveryTerrain));
  const auto first_chunk = [&] { return Painter::Paint(window, 120, 120).at(0).bitmap; };
  const SharedBitmap fine = first_chunk();
  map.position.x = -3;
  // Compares the shared bitmaps themselves, not their pixels: scrolling must hand back the very
  // same chunk.
  EXPECT_EQ(first_chunk(), fine);
  map.SetColor(0.6f, 0.6f, 0.6f, 1);
  EXPECT_NEAR(first_chunk()->At(9, 9).g, fine->At(9, 9).g * 0.6, 1);
  map.SetColor(1, 1, 1, 1);
  map.SetSeason(4);
  // The colour change had the chunk repainted, so from here on the pixels are compared and not the
  // bitmap.
  EXPECT_TRUE(first_chunk()->pixels() == fine->pixels());
  map.SetSeason(3);
  EXPECT_FALSE(first_chunk()->pixels() == fine->pixels());
}

// With no time to spare a frame paints one chunk, and waits for nothing.
TEST(TileMap, FramesOnADeadlineSettleOnTheWholePictureAndChangeSeasonAllAtOnce) {
  const MapData data = MapOf(kEveryTerrain);
  // Each season draws the colours of the trees from the map's own random source.
  const auto whole = [&](std::initializer_list<SEASON> seasons, float scale) {
    // A fresh map taken through the same seasons in the same order makes the same random draws as
    // the map under test.
    ui_map map;
    map.LoadMap(data);
    for (const SEASON season : seasons) map.SetSeason(static_cast<int>(season));
    return Capture(map, scale);
  };
  ui_map map;
  map.LoadMap(data);
  map.SetSeason(static_cast<int>(SEASON::SUMMER));
  // The frames until the map shows `after`, each of them `before` or, with none, anything.
  const auto frames_until = [&](const Bitmap& after, const Bitmap* before, float scale) {
    for (int frame = 0; frame < 1000; ++frame) {
      OffscreenRenderer target(ToInt(map.size.x * scale), ToInt(map.size.y * scale), true);
      // The deadline has already passed when painting starts, so a frame does the least it can.
      target.Render(Painter::Paint(map, ToInt(map.size.x * scale), ToInt(map.size.y * scale), Painter::Clock::now()));
      const Bitmap shown = target.Read();
      if (shown.pixels() == after.pixels()) return frame;
      // While the new season is unfinished a frame must still show the old one whole, never some
      // chunks of each.
      if (before) {
        EXPECT_TRUE(shown.pixels() == before->pixels()) << "frame " << frame << " mixes two looks";
      }
      // The tileset is rastered on a thread of its own.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "the map never settled";
    return -1;
  };
  const Bitmap summer = whole({SEASON::SUMMER}, 3), winter = whole({SEASON::SUMMER, SEASON::WINTER}, 3);
  // Frames count from 0, so a picture that needs 15 frames is complete at number 14 at the
  // earliest.
  EXPECT_GE(frames_until(summer, nullptr, 3), 14) << "15 chunks, one a frame";
  map.SetSeason(static_cast<int>(SEASON::WINTER));
  EXPECT_GE(frames_until(winter, &summer, 3), 14);
  // The count does not matter here; a map that never settles at the new scale is reported inside
  // the helper.
  frames_until(whole({SEASON::SUMMER, SEASON::WINTER}, 2), nullptr, 2);
}

TEST(TileMap, APictureMapShowsTheStorysPictureOfTheSeasonOrNone) {
  constexpr Color kRed{200, 0, 0};
  // Set up before the data centre is initialised, so that it works in a scratch folder.
  const ScratchDataFolder data_folder;
  Datacenter::Initialize();
  const TemporaryFolder folder;
  ASSERT_TRUE(Bitmap(4, 4, kRed).SavePng(folder.path() / "map.png"));
  auto& story = Datacenter::Instance().CurStory = std::make_shared<DataStory>();
  story->res.Add(
      7, DataRes{7, "", ResType::TEX, std::string(pngbase_head) + Base64encode(*ReadFile(folder.path() / "map.png"))});

  MapData data = MapOf({"..", ".."});
  data.texturedata[0] = "";
  data.texturedata[1] = "res:7";
  // Not a number, so no picture can be found: season 2 stays transparent and the name is logged,
  // and the next season shows the red picture again.
  data.texturedata[2] = "res:seven";
  ui_map map;
  map.LoadMap(data);
  EXPECT_FALSE(map.m_use_system_map);
  LogCapture log;
  for (const auto& [season, colour] : {std::pair{1, kRed}, {2, kClear}, {0, kRed}}) {
    map.SetSeason(season);
    EXPECT_EQ(Capture(map).At(20, 20), colour) << season;
  }
  EXPECT_TRUE(log.Contains("no map picture for res:seven"));
}

}  // namespace
}  // namespace quorvel
