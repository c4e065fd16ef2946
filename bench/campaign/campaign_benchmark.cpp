#include <benchmark/benchmark.h>

#include "campaign/support/spectator.h"

namespace quorvel {
namespace {

void FiftyYears(benchmark::State& state) {
  for (auto _ : state) {
    Spectator spectator(2, 1);
    spectator.Watch(50 * 12);
    state.counters["months"] = spectator.story().MonthGone();
    state.counters["wars"] = spectator.wars;
    if (!spectator.findings.empty()) state.SkipWithError(spectator.findings.front().c_str());
  }
}
BENCHMARK(FiftyYears)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace quorvel
