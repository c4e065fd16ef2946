#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"

// Rewarded videos. Callers grant their reward only for COMPLETED.
namespace quorvel {

enum class ADSHOW_RS { COMPLETED = 0, CANCELED = 1, FAILD = 2 };

class RewardedVideoAdapter;

// An advertising service. It answers through the adapter's `On...` calls, at once or in a later frame. This base is
// the desktop's, which cannot start, and so never has a video.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(const std::string& appid, RewardedVideoAdapter& listener);
  virtual void Load(const std::string& unit, RewardedVideoAdapter& listener);
  virtual void Show(const std::string& unit, RewardedVideoAdapter& listener);
};

// Keeps one video of a service loaded, and shows it.
class RewardedVideoAdapter {
 public:
  static constexpr float AD_RELOAD_DELAY = 30;
  static constexpr const char* appid = "0000000";
  static constexpr const char* adUnitId = "rewardedVideo";

  explicit RewardedVideoAdapter(std::unique_ptr<AdService> service) : service_(std::move(service)) {}

  void Start();
  void Update(float dt);
  bool IsRvReady() const { return rvAdsState == RvLoadState::READY; }
  Task<ADSHOW_RS> ShowRv();
  void CancelPlaying() { adplay_state = ADPLAY_STATE::END; }

  void OnInitializationComplete();
  void OnInitializationFailed(const std::string& message);
  void OnAdLoaded();
  void OnLoadFailed(const std::string& message);
  void OnShowStart();
  void OnShowClick();
  void OnShowFailed(const std::string& message);
  void OnShowComplete(bool watched_to_the_end);

 private:
  enum class ADPLAY_STATE { START, PLAYING, END };
  enum class RvLoadState { IDLE, LOADING, READY };

  std::unique_ptr<AdService> service_;
  ADSHOW_RS adshow_rs = ADSHOW_RS::CANCELED;
  ADPLAY_STATE adplay_state = ADPLAY_STATE::START;
  bool isInitCompleted = false;
  RvLoadState rvAdsState = RvLoadState::IDLE;
  float adLoadingDelay = AD_RELOAD_DELAY;
};

// What the game asks. In a developer's run a video is always ready and always completes.
class AdsManager : public Node {
 public:
  static AdsManager& Instance();

  // Starts the service; calls after the first do nothing.
  void Init(std::unique_ptr<AdService> service = std::make_unique<AdService>());
  bool isRvReady() const;
  Task<ADSHOW_RS> ShowRV();
  // The same, reporting to a callback, which may be empty.
  Task<> showRV(std::function<void(ADSHOW_RS)> cb);
  // In a developer's run, simulates the wait for the next video.
  void checkAndReload() { m_sim_rv_ready_timer = RewardedVideoAdapter::AD_RELOAD_DELAY; }

 private:
  void Update() override;

  float m_sim_rv_ready_timer = 0;
  std::unique_ptr<RewardedVideoAdapter> ads;
};

}  // namespace quorvel
