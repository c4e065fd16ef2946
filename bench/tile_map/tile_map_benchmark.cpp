#include <benchmark/benchmark.h>

#include <chrono>

#include "core/store/game_tables.h"
#include "core/store/map_decoding.h"
#include "engine/canvas/renderer.h"
#include "ui/views/tile_map/tile_map.h"

namespace quorvel {
namespace {

constexpr int kWindowWidth = 1008, kWindowHeight = 768;
constexpr Vec2 kWindowUnits{504, 384};
constexpr int kFramesPerSeason = 300;

// The window sweeps the map of China as fast as the camera ever moves, through changing seasons.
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
}
BENCHMARK(ScrollCampaignMap)
    ->Iterations(benchmark::IterationCount{4} * kFramesPerSeason)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
