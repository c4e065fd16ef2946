#include <benchmark/benchmark.h>

#include <chrono>

#include "campaign/support/campaign_driver.h"
#include "drivers/battle/battle_driver.h"
#include "engine/canvas/renderer.h"

// Whole frames of the real scenes at 1008 x 768 on the software renderer, with the time that the window gives each
// frame. The target is 33 ms for every frame, the first included.
namespace quorvel {
namespace {

constexpr int kFrames = 600;
constexpr double kFrameBudgetMs = 33.3;

void MeasureScrolling(benchmark::State& state, GameDriver& game, MapScroll& map) {
  game.stage().SetPortrait(false);
  OffscreenRenderer screen(1008, 768);
  std::vector<double> milliseconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto frame = static_cast<float>(milliseconds.size());
    map.Scrolling((1 + std::sin(frame * 0.1f)) / 2, (1 + std::cos(frame * 0.073f)) / 2, false);
    screen.Render(Painter::Paint(game.Frames().stage(), Painter::FrameDeadline()));
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::ranges::sort(milliseconds);
  state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
  state.counters["worst_ms"] = milliseconds.back();
  state.counters["target_ms"] = kFrameBudgetMs;
}

void CampaignScene(benchmark::State& state) {
  GameDriver game;
  SetUpCampaign(game, 2, {1});
  EnterCampaign(game, L1_INTERRUPT::NEW);
  MeasureScrolling(state, game, PlayUntilIdle(game).m_l1_map);
}
BENCHMARK(CampaignScene)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void FortyArmiesInFireAndRain(benchmark::State& state) {
  GameDriver game;
  DataStory& story = SetUpCampaign(game, 10, {1, 2});
  StagedWar staged{story.GetGroup(1)->GetDataHeros(), story.GetGroup(2)->GetDataHeros()};
  staged.attackers.resize(std::min<std::size_t>(staged.attackers.size(), 20));
  staged.defenders.resize(std::min<std::size_t>(staged.defenders.size(), 20));
  BattleDriver war(game);
  war.Begin(staged);
  war.AwaitOrders();
  l2_battle_map& grid = war.battle().grid;
  for (int cell = 0; cell < grid.CellCount(); cell += 7) grid.SetFire(grid.CellAt(cell), true);
  war.scene().m_l2uimap.UpdateWeather(WEATHER::HEAVYRAIN);
  state.counters["armies"] = static_cast<double>(war.battle().Units().size());
  MeasureScrolling(state, game, war.scene().m_l2uimap);
}
BENCHMARK(FortyArmiesInFireAndRain)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
