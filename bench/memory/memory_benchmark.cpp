#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>

#include "campaign/support/campaign_driver.h"
#include "drivers/battle/battle_driver.h"
#include "engine/canvas/renderer.h"

// The resident memory of the headless game as it goes from the campaign to a battle and back, again and again; the
// targets are under 300 MB and no growth once the caches are warm.
namespace quorvel {
namespace {

constexpr int kRounds = 50;
constexpr int kWarmRounds = 10, kLateRounds = 30;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void CampaignAndBattle(benchmark::State& state) {
  for (auto _ : state) {
    GameDriver game;
    // Drawn as a window would be, so that the pictures and the caches of text count too.
    OffscreenRenderer screen(1008, 768);
    game.stage().SetPortrait(false);
    game.after_frame = [&] { screen.Render(Painter::Paint(game.stage())); };
    DataStory& story = SetUpCampaign(game, 2, {1});
    const StagedWar staged{story.GetGroup(1)->GetDataHeros(), story.GetGroup(2)->GetDataHeros()};
    EnterCampaign(game, L1_INTERRUPT::NEW);
    PlayUntilIdle(game);
    double warm = 0, late = 0, most = 0;
    for (int round = 1; round <= kRounds; ++round) {
      BattleDriver war(game);
      war.Begin(staged);
      war.AwaitOrders();
      EnterCampaign(game, L1_INTERRUPT::LOAD);
      PlayUntilIdle(game);
      const double now = ResidentMegabytes();
      most = std::max(most, now);
      if (round == kWarmRounds) warm = now;
      if (round == kLateRounds) late = now;
    }
    game.after_frame = nullptr;
    state.counters["resident_mb_last"] = ResidentMegabytes();
    state.counters["resident_mb_most"] = most;
    state.counters["growth_mb_after_warmup"] = ResidentMegabytes() - warm;
    state.counters["growth_mb_last_20"] = ResidentMegabytes() - late;
  }
}
BENCHMARK(CampaignAndBattle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quorvel
