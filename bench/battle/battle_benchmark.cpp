#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "battle/ai/computer.h"
#include "battle/rules/turns.h"
#include "battle/support/drafted_war.h"

namespace quorvel {
namespace {

constexpr int kMaps = 47;

// The longest that the rules and the computer have run between two events: what a frame would have to hold.
class Stopwatch : public Presenter {
 public:
  using Clock = std::chrono::steady_clock;

  Task<> Present(BattleEvent event) override {
    const Clock::time_point now = Clock::now();
    // Every army's turn begins with a pause, which is where a screen draws.
    if (std::holds_alternative<battle_event::Pause>(event)) {
      if (last_) longest_ms = std::max(longest_ms, std::chrono::duration<double, std::milli>(now - *last_).count());
      last_ = now;
    }
    co_return;
  }
  void Stop() { last_.reset(); }

  double longest_ms = 0;

 private:
  std::optional<Clock::time_point> last_;
};

// Every officer knows every formation and shoots farther, which gives the computer the most to weigh.
void MakeVersatile(DataStory& story) {
  for (DataHero* hero : story.heros) {
    hero->formatlist = story.fix->GetSysFormatList();
    hero->skills.insert(hero->skills.begin(), SKILL::YUANJIAN);
  }
}

// One battle on each map. Arguments: the generation (1 or 2) and the armies of each side.
void WholeBattle(benchmark::State& state) {
  const PackagedWorld world;
  l2_ai computer(state.range(0) == 1 ? L2AI_VERSION::V1 : L2AI_VERSION::V2);
  Stopwatch stopwatch;
  double longest_battle_ms = 0;
  uint64_t seed = 0;
  for (auto _ : state) {
    DraftedWar drafted(world, ++seed, static_cast<int>(state.range(1)));
    MakeVersatile(*drafted.story);
    const auto start = Stopwatch::Clock::now();
    Battle battle(*drafted.story, drafted.war, world.tables.cfg, drafted.random, stopwatch,
                  [&](const DataGroup&) -> Commander& { return computer; });
    benchmark::DoNotOptimize(RunBattle(battle).Result());
    const std::chrono::duration<double> took = Stopwatch::Clock::now() - start;
    stopwatch.Stop();
    state.SetIterationTime(took.count());
    longest_battle_ms = std::max(longest_battle_ms, took.count() * 1000);
  }
  state.counters["longest_decision_ms"] = stopwatch.longest_ms;
  state.counters["longest_battle_ms"] = longest_battle_ms;
}
BENCHMARK(WholeBattle)
    ->ArgsProduct({{1, 2}, {10, 20}})
    ->Iterations(kMaps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
