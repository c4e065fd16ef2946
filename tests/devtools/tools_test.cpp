/*
 * Runs the developer tools against the real engine: the map builder directly on a stage, the map
 * viewers and frame exporter as scenes inside a headless game. Maps are drawn as strings of digits
 * and turned into tile data, so expected tile numbers can be read against the drawing. The scene
 * tests launch a case, run frames until the screen says what is expected, and then look at painted
 * output or at files in the data folder. A log capture opened first in each test collects errors
 * over its whole length, so a later check also covers the scenes before it.
 */
#include <gmock/gmock.h>

#include "core/storage/game_db.h"
#include "devtools/frame_exporter.h"
#include "devtools/launcher.h"
#include "devtools/reduced_map.h"
#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/renderer.h"

namespace quorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Terrain codes, the top row first.
MapData DrawnMap(const std::vector<std::string>& rows) {
  // Rows are stored bottom first, so y counts upward from the last string: in {"1112", "2711",
  // "1115"} the 5 is cell (3, 0) and the top right 2 is (3, 2). The width comes from the first
  // row, so at least one row is needed and all should be equally long.
  MapData map{.width = static_cast<int>(rows[0].size()), .height = static_cast<int>(rows.size())};
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (const char code : *row) map.tiles.push_back({TERRAIN{code - '0'}});
  }
  return map;
}

TEST(ReducedMap, TilesLandAndRoadsAndMeshesThem) {
  LogCapture log;
  Stage stage;
  ui_mapv2& map = stage.Persistent().Add<ui_mapv2>("map", Bitmap(256, 256));
  map.map_tilesize = 24;
  map.LoadMap(DrawnMap({"1112", "2711", "1115"}));
  map.ProcessRenderTiles();
  EXPECT_EQ(map.m_layer_land_tiles.At(0, 2), 46) << "land goes on beyond the edge";
  EXPECT_EQ(map.m_layer_land_tiles.At(3, 0), 0);
  EXPECT_EQ(map.m_layer_road_tiles.At(0, 1), 57) << "a road ends at the edge";
  EXPECT_EQ(map.m_layer_road_tiles.At(1, 1), 49);
  // The 2 at (3, 2) has no road beside it, so no road tile fits; it gets the missing tile and the
  // log line checked next.
  EXPECT_EQ(map.m_layer_road_tiles.At(3, 2), ui_mapv2::kMissingTile);
  EXPECT_TRUE(log.Contains("BBQ!3,2,ref_tr=DAOLU,code=0"));

  const MeshData mesh = map.BuildMesh(map.m_layer_land_tiles);
  // Of the 12 cells, the one at (3, 0) has land tile 0 and makes no quad. The other 11 give 4
  // vertices and 6 indices each, hence 44 and 66.
  EXPECT_EQ(mesh.ToString(), "vertices=44,trangles=66");
  // Indices 6 to 11 belong to the second quad, whose vertices start at 4.
  EXPECT_THAT(std::span(mesh.tranglelist).subspan(6, 6), ElementsAre(4, 7, 6, 4, 6, 5));
  EXPECT_EQ(mesh.uivlist[6].position, (Vec2{24, 48}));
  EXPECT_NEAR((map.GetUVSByTileid(5)[0] - Vec2{0.251f, 0.501f}).Length(), 0, 1e-5);
  // Three rows of 24 make the map 72 high, so the centre of the bottom left cell lies 12 from the
  // left and 72 - 12 = 60 from the top.
  EXPECT_EQ(map.TileXY2Position(0, 0, true), (Vec2{12, 60}));

  map.m_render_mode = RENDER_MODE::DIRECT;
  map.LoadMap(DrawnMap({"08181"}));
  map.ProcessRenderTiles();
  map.PrintRenderTiles();
  // A map one row high prints one cell to a line, which shows that the columns form the outer
  // loop.
  EXPECT_TRUE(log.Contains("rendertiles:\n0,\n8,\n1,\n9,\n1,\n"));

  MapData cut_short = DrawnMap({"11", "11"});
  // A 2 by 2 map needs four tiles; with three left, loading has to throw.
  cut_short.tiles.pop_back();
  EXPECT_THROW(map.LoadMap(cut_short), std::runtime_error);
}

TEST(MapViewers, EachDrawsItsMapFromAnEmptyDataFolder) {
  LogCapture log;
  GameDriver game({.dev = true, .scene = "test"});
  // All three scenes run in one game, one after the other, so each must also start properly on top
  // of what the last one left.
  for (const char* scene : {"test", "TestMap", "l2_mapviewer"}) {
    LaunchDevScene(game.stage(), FindDevCase(scene, ""));
    game.Frames();
    EXPECT_GT(Painter::Paint(game.stage()).size(), 3u) << scene;
    EXPECT_THAT(log.errors, IsEmpty()) << scene;
  }
  // The loop leaves the last scene loaded, and these nodes are looked up in it.
  const Rect screen = game.Get<Node>("viewer").CanvasRect(), codes = game.Get<Node>("viewer/content/map").CanvasRect();
  // Centring can be judged only while the map is narrower than the view, so the test stops here
  // otherwise.
  ASSERT_LT(codes.width, screen.width);
  EXPECT_NEAR(codes.Centre().x, screen.Centre().x, 1);
}

TEST(FrameExporter, WritesNumberedPicturesAndReportsAFailure) {
  LogCapture log;
  GameDriver game({.dev = true, .scene = "Animation2FramePK"});
  const Path folder = GameDB::GetPersistenPath("Animation2Frame");
  game.Until([&] { return game.Says("exported to"); });
  const std::vector<Path> files = ListFiles(folder, "attack_1_*.png");
  ASSERT_GE(files.size(), 2u);
  // The number in the last name equals the count, so numbering starts at 1: six pictures end with
  // attack_1_6.png, where a start at 0 would end with 5.
  EXPECT_EQ(files.back().filename(), Format("attack_1_{0}.png", files.size()));
  // Differing bytes show that the animation moved on between two pictures.
  EXPECT_NE(ReadFile(files[0]), ReadFile(files[1]));
  const Bitmap picture = Bitmap::FromPng(ReadFile(files[0]).value()).value();
  EXPECT_EQ(std::pair(picture.width(), picture.height()), std::pair(128, 128));
  EXPECT_EQ(picture.At(0, 0).a, 0);
  EXPECT_GT(picture.At(70, 85).a, 0) << "the horse";

  LaunchDevScene(game.stage(), FindDevCase("Animation2Frame", ""));
  game.Until([&] { return game.Says("exported to"); });
  // The sixth falls due just as the time is up, so rounding decides.
  EXPECT_THAT(ListFiles(folder, "frame_*.png").size(), testing::AnyOf(5u, 6u));
  EXPECT_THAT(log.errors, IsEmpty());

  std::filesystem::remove_all(folder);
  // A plain file now has the folder's name, so no picture can be created beneath it.
  ASSERT_TRUE(ReplaceFile(folder, "in the way"));
  LaunchDevScene(game.stage(), FindDevCase("Animation2FramePK", ""));
  game.Until([&] { return game.Says("cannot write"); });
  // Exactly one error is expected, so a failed export must not report again for each further
  // frame.
  EXPECT_THAT(log.errors, ElementsAre(testing::HasSubstr("cannot write")));
}

}  // namespace
}  // namespace quorvel
