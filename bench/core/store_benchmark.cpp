#include <benchmark/benchmark.h>

#include "core/storage/install.h"
#include "core/support/scratch_data_folder.h"
#include "drivers/game/game_driver.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

void Require(bool done) {
  if (!done) throw std::runtime_error("the benchmark's game could not be played");
}

// Every story installed, every slot filled and a game in play.
struct FullDataFolder : ScratchDataFolder {
  FullDataFolder() {
    SetLogLevel(LogLevel::Error);
    game.emplace(GameOptions{.data_dir = path()}).Boot();
    Datacenter& store = Datacenter::Instance();
    for (int slot = 1; slot <= SysConfig::SAVE_SLOT_NUM; ++slot) {
      Require(store.SelectStory(slot, true) && store.ActiveStory(true) && store.Save(slot));
    }
  }

  std::optional<GameDriver> game;
};

void BootWithElevenStoriesAndEightSaves(benchmark::State& state) {
  FullDataFolder folder;
  for (auto _ : state) {
    folder.game.emplace(GameOptions{.data_dir = folder.path()}).Boot();
    Require(Datacenter::Instance().m_storylist.size() == kBuiltInStories && Datacenter::Instance().m_saves.back());
  }
}
BENCHMARK(BootWithElevenStoriesAndEightSaves)->Unit(benchmark::kMillisecond);

void SaveAFullStory(benchmark::State& state) {
  const FullDataFolder folder;
  for (auto _ : state) Require(Datacenter::Instance().Save(1));
}
BENCHMARK(SaveAFullStory)->Unit(benchmark::kMillisecond);

void LoadAFullStory(benchmark::State& state) {
  const FullDataFolder folder;
  Datacenter& store = Datacenter::Instance();
  for (auto _ : state) Require(store.SelectStory(1, false) && store.ActiveStory(false));
}
BENCHMARK(LoadAFullStory)->Unit(benchmark::kMillisecond);

void LogAHundredLinesInOneFrame(benchmark::State& state) {
  const ScratchDataFolder folder;
  Log::Init();
  for (auto _ : state) {
    for (int line = 0; line < 100; ++line) Log::Run("an officer moved from one city to the next");
    Log::Flush();
  }
}
BENCHMARK(LogAHundredLinesInOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
