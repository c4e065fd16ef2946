#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/scheduler.h"
#include "engine/scene/geometry.h"

namespace quorvel {

enum class Ease { Linear, OutExponential };

struct TweenOptions {
  Ease ease = Ease::OutExponential;
  bool loop = false;  // restarts without end
  std::function<void()> on_complete;
};

// Values that run from one end to the other on the frame clock. They end, without completing, with this object.
class Tweens {
 public:
  void Run(float from, float to, float seconds, std::function<void(float)> apply, TweenOptions options = {});

  // `point` must live as long as these tweens.
  void Move(Vec2& point, Vec2 to, float seconds, TweenOptions options = {});
  void MoveAtSpeed(Vec2& point, Vec2 to, float units_per_second, TweenOptions options = {});

  bool Running() const;
  void StopAll() { tickers_.clear(); }

 private:
  std::vector<std::shared_ptr<Ticker>> tickers_;
};

}  // namespace quorvel
