/*
 * Keeps a rewarded video ready and plays it on request. AdsManager takes the game's questions and
 * passes them to a RewardedVideoAdapter, which gives orders to its AdService and learns the
 * outcome through the On... calls. Update loads a video once the service has started, no video is
 * there and the delay has run out; ShowRv then waits frame by frame for an On... call to end the
 * show. Because a service may answer within the call that orders it, the adapter sets its state
 * before each order. In a developer's run AdsManager answers by itself.
 */
#include "core/services/ads.h"

#include "core/services/service.h"
#include "core/store/run_mode.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

constexpr const char* kNoVideo = "no video is available";

}  // namespace

// So nothing is ever loaded, and the adapter does no work in any frame.
void AdService::Initialize(const std::string&, RewardedVideoAdapter& listener) {
  listener.OnInitializationFailed("this platform has no advertising service");
}
void AdService::Load(const std::string&, RewardedVideoAdapter& listener) { listener.OnLoadFailed(kNoVideo); }
void AdService::Show(const std::string&, RewardedVideoAdapter& listener) { listener.OnShowFailed(kNoVideo); }

void RewardedVideoAdapter::Start() {
  LogInfo("ads: starting");
  // Reset before Initialize, whose answer may arrive before it returns and would otherwise be
  // overwritten.
  isInitCompleted = false;
  rvAdsState = RvLoadState::IDLE;
  service_->Initialize(appid, *this);
}

void RewardedVideoAdapter::Update(float dt) {
  // The delay starts at 30, so the first load waits for it too, even if the service starts at
  // once.
  if (isInitCompleted && rvAdsState == RvLoadState::IDLE && adLoadingDelay <= 0) {
    LogInfo(Format("ads: loading {0}", adUnitId));
    // Must precede Load: a service that fails at once sets IDLE, and LOADING set afterwards would
    // stay for good.
    rvAdsState = RvLoadState::LOADING;
    service_->Load(adUnitId, *this);
  }
  if (adLoadingDelay > 0) adLoadingDelay -= dt;
}

Task<ADSHOW_RS> RewardedVideoAdapter::ShowRv() {
  if (!IsRvReady()) co_return ADSHOW_RS::FAILD;
  // CANCELED is the result unless OnShowComplete reports otherwise, so a show that fails or is
  // stopped by CancelPlaying ends as CANCELED. FAILD means that no video was ready.
  adshow_rs = ADSHOW_RS::CANCELED;
  // Must precede Show: an answer given at once sets END, and START set afterwards would keep the
  // loop below waiting.
  adplay_state = ADPLAY_STATE::START;
  service_->Show(adUnitId, *this);
  while (adplay_state != ADPLAY_STATE::END) co_await NextFrame();
  co_return adshow_rs;
}

void RewardedVideoAdapter::OnInitializationComplete() {
  LogInfo("ads: started");
  isInitCompleted = true;
  rvAdsState = RvLoadState::IDLE;
}

void RewardedVideoAdapter::OnInitializationFailed(const std::string& message) {
  LogInfo("ads: cannot start: " + message);
  // Keeps Update from loading, so no video becomes ready until the service reports a completed
  // start.
  isInitCompleted = false;
}

void RewardedVideoAdapter::OnAdLoaded() {
  LogInfo(Format("ads: loaded {0}", adUnitId));
  rvAdsState = RvLoadState::READY;
}

void RewardedVideoAdapter::OnLoadFailed(const std::string& message) {
  LogInfo(Format("ads: cannot load {0}: {1}", adUnitId, message));
  rvAdsState = RvLoadState::IDLE;
  // Holds the next attempt back, or Update would ask again in the very next frame.
  adLoadingDelay = AD_RELOAD_DELAY;
}

void RewardedVideoAdapter::OnShowStart() {
  LogInfo(Format("ads: showing {0}", adUnitId));
  adplay_state = ADPLAY_STATE::PLAYING;
}

void RewardedVideoAdapter::OnShowClick() { LogWarning("clicked!"); }

void RewardedVideoAdapter::OnShowFailed(const std::string& message) {
  LogInfo("ads: cannot show: " + message);
  adplay_state = ADPLAY_STATE::END;
  rvAdsState = RvLoadState::IDLE;
  adLoadingDelay = AD_RELOAD_DELAY;
}

void RewardedVideoAdapter::OnShowComplete(bool watched_to_the_end) {
  LogInfo(Format("ads: shown {0}, completed: {1}", adUnitId, watched_to_the_end));
  adshow_rs = watched_to_the_end ? ADSHOW_RS::COMPLETED : ADSHOW_RS::CANCELED;
  adplay_state = ADPLAY_STATE::END;
  // No delay here: the next Update may load the next video straight away.
  rvAdsState = RvLoadState::IDLE;
}

AdsManager& AdsManager::Instance() { return ServiceNode<AdsManager>("ads"); }

void AdsManager::Init(std::unique_ptr<AdService> service) {
  // On a later call the service passed in is destroyed unused, and the running adapter keeps its
  // state.
  if (ads) return;
  ads = std::make_unique<RewardedVideoAdapter>(std::move(service));
  ads->Start();
}

// A developer's run looks only at the simulated timer, which starts at 0 and is raised by
// checkAndReload. Otherwise there is no video before Init.
bool AdsManager::isRvReady() const { return RunMode::dev ? m_sim_rv_ready_timer <= 0 : ads && ads->IsRvReady(); }

Task<ADSHOW_RS> AdsManager::ShowRV() {
  if (RunMode::dev) {
    LogWarning("EDIT:SIMS ADS COMPLETED");
    co_return ADSHOW_RS::COMPLETED;
  }
  if (!ads) co_return ADSHOW_RS::FAILD;
  co_return co_await ads->ShowRv();
}

// The callback is taken by value so that it lives in the coroutine while the video plays.
Task<> AdsManager::showRV(std::function<void(ADSHOW_RS)> cb) {
  const ADSHOW_RS result = co_await ShowRV();
  if (cb) cb(result);
}

void AdsManager::Update() {
  const float dt = Scheduler::Current().DeltaTime();
  if (ads) ads->Update(dt);
  if (m_sim_rv_ready_timer > 0) m_sim_rv_ready_timer -= dt;
}

}  // namespace quorvel
