#include <benchmark/benchmark.h>

#include <chrono>

#include "core/store/game_tables.h"
#include "core/store/map_decoding.h"
#include "engine/canvas/renderer.h"
#include "ui/views/tile_map/map_painter.h"
#include "ui/views/tile_map/tile_map.h"

namespace quorvel {
namespace {

constexpr int kWindowWidth = 1008, kWindowHeight = 768;
constexpr Vec2 kWindowUnits{504, 384};
constexpr int kFramesPerSeason = 300;
constexpr double kFrameBudgetMs = 33.3;  // for every frame, the first and those of a new season too

// The window sweeps the map of China as fast as the camera ever moves, through changing seasons, with the time that
// the window gives each frame.
void ScrollCampaignMap(benchmark::State& state) {
  const auto maps = LoadDefaultMaps();
  DecodeMaps(*maps);
  Node window;
  window.Place(kBottomLeft, {}, kWindowUnits);
  ui_map& map = window.Add<ui_map>("map");
  map.LoadMap(*maps->l1map);
  OffscreenRenderer target(kWindowWidth, kWindowHeight);

  std::vector<double> milliseconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int frame = static_cast<int>(milliseconds.size());
    if (frame % kFramesPerSeason == 0) map.SetSeason(frame / kFramesPerSeason % 4);
    map.position = (kWindowUnits - map.size) * Vec2{1 + std::sin(frame * 0.1f), 1 + std::cos(frame * 0.073f)} / 2;
    target.Render(Painter::Paint(window, kWindowWidth, kWindowHeight, Painter::FrameDeadline()));
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::ranges::sort(milliseconds);
  state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
  state.counters["worst_ms"] = milliseconds.back();
  state.counters["target_ms"] = kFrameBudgetMs;
}
BENCHMARK(ScrollCampaignMap)
    ->Iterations(benchmark::IterationCount{4} * kFramesPerSeason)
    ->Unit(benchmark::kMillisecond);

// One chunk of the map of China at the window's magnification, as a frame paints it while the map scrolls.
void PaintACampaignChunk(benchmark::State& state) {
  const auto maps = LoadDefaultMaps();
  DecodeMaps(*maps);
  const ui_mapcfg config = ui_mapcfg::Campaign();
  const MapLayers layers(*maps->l1map, config, 16, Random(1));
  const MapPainter painter(layers, 2);
  // Chunks that lie whole on the map, one after the other.
  const int columns = layers.terrain().width() * 32 / 128 - 1, rows = layers.terrain().height() * 32 / 128 - 1;
  int chunk = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(painter.Paint({chunk % columns * 128, chunk / columns % rows * 128, 129, 129}));
    ++chunk;
  }
}
BENCHMARK(PaintACampaignChunk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
