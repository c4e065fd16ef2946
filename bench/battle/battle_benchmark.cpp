#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "battle/ai/computer.h"
#include "battle/rules/turns.h"
#include "battle/support/drafted_war.h"

namespace quorvel {
namespace {

constexpr int kMaps = 47;

// Processor time, so that a busy machine does not show up as a slow decision.
double NowMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The longest that the rules and the computer have run between two pauses, which is where a screen draws. Every
// army's turn begins with one.
class Stopwatch : public Presenter {
 public:
  Task<> Present(BattleEvent event) override {
    if (!std::holds_alternative<battle_event::Pause>(event)) co_return;
    const double now = NowMs();
    longest_ms = std::max(longest_ms, now - std::exchange(last_, now));
  }
  void Start() { last_ = NowMs(); }

  double longest_ms = 0;

 private:
  double last_ = 0;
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
    const double start = NowMs();
    stopwatch.Start();
    Battle battle(*drafted.story, drafted.war, world.tables.cfg, drafted.random, stopwatch,
                  [&](const DataGroup&) -> Commander& { return computer; });
    benchmark::DoNotOptimize(RunBattle(battle).Result());
    const double took_ms = NowMs() - start;
    state.SetIterationTime(took_ms / 1000);
    longest_battle_ms = std::max(longest_battle_ms, took_ms);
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
