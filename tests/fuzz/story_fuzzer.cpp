// Reads its input as a story, installs, copies and links it as a new game does, and lets the computer play every
// faction for a month in the campaign scene. A story that was sound before the month must still be sound after it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "campaign/rules/data_checks.h"
#include "campaign/support/campaign_driver.h"
#include "core/records/record_json.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "fuzz/cut_seeds.h"

namespace quorvel {
namespace {

constexpr int kSid = 9999;  // beside the installed stories
constexpr float kFrameSeconds = 10;
constexpr int kMostFrames = 3000;

GameDriver& BootedGame() {
  static GameDriver* const game = [] {
    auto* booted = new GameDriver();
    booted->Boot().stage().RegisterScene("bare", [](Node&) {});
    booted->stage().LoadSceneNow("bare");
    return booted;
  }();
  return *game;
}

void PlayAMonth(GameDriver& game) {
  DataStory& story = CurrentStory();
  for (DataGroup* group : story.groups) group->isplayer = false;
  const bool sound = DbgDataCheck(story).empty();
  l1_logic& logic = EnterCampaign(game, L1_INTERRUPT::NEW);
  logic.spectating = true;
  bool ended = false;
  const Subscription subscription = logic.month_ended.Subscribe([&] { ended = true; });
  for (int frame = 0; frame < kMostFrames && !ended && game.Scene() == l1_logic::kScene; ++frame) {
    game.stage().Step(kFrameSeconds);
    if (l1_logic* campaign = l1_logic::Instance()) ClickAway(*campaign);
  }
  if (!ended || !sound || !Datacenter::Instance().CurStory) return;
  if (const Findings broken = DbgDataCheck(CurrentStory()); !broken.empty()) {
    std::fprintf(stderr, "the month broke the story: %s\n", broken.front().c_str());
    std::abort();
  }
}

void Play(const std::string& text) {
  GameDriver& game = BootedGame();
  const LogCapture quiet;  // a damaged story is logged and passed over, as in play
  auto story = std::make_unique<DataStory>();
  try {
    ReadJson(text, *story);
  } catch (const std::exception&) {
    return;
  }
  story->sid = kSid;
  Datacenter& store = Datacenter::Instance();
  store.m_storylist[kSid] = std::move(story);
  if (store.SelectStory(kSid, true) && store.ActiveStory(true)) PlayAMonth(game);
  game.stage().LoadSceneNow("bare");
  store.ClearAll();
  store.m_storylist.erase(kSid);
}

}  // namespace
}  // namespace quorvel

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  quorvel::fuzz::WarnOfCutSeeds(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::Play(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
