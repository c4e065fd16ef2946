/*
 * Spreads a change of value over time by adding a ticker to the current scheduler, which feeds a
 * callback until the time is up. Moving a point is such a run from 0 to 1. Finished tickers stay
 * listed until the next run sweeps them out, so the running check reads their flags.
 */
#include "engine/scene/tweens.h"

namespace quorvel {

void Tweens::Run(float from, float to, float seconds, std::function<void(float)> apply, TweenOptions options) {
  std::erase_if(tickers_, [](const auto& ticker) { return ticker->finished; });
  Scheduler& clock = Scheduler::Current();
  tickers_.push_back(clock.AddTicker([=, &clock, start = clock.Now()](Ticker& self, float) mutable {
    if (!clock.Reached(start + seconds)) {
      const auto t = static_cast<float>((clock.Now() - start) / seconds);
      // The exponential ease is at about 0.97 halfway and still falls just short of 1 at the end,
      // so the last tick applies `to` itself to close the gap.
      return apply(std::lerp(from, to, options.ease == Ease::Linear ? t : 1 - std::exp2(-10 * t)));
    }
    self.finished = !options.loop;
    start = clock.Now();
    apply(to);
    if (options.on_complete) options.on_complete();
  }));
}

void Tweens::Move(Vec2& point, Vec2 to, float seconds, TweenOptions options) {
  // The last tick passes exactly 1, which puts the point on `to` without rounding error.
  const auto apply = [&point, from = point, to](float t) { point = t == 1 ? to : Lerp(from, to, t); };
  Run(0, 1, seconds, apply, std::move(options));
}

void Tweens::MoveAtSpeed(Vec2& point, Vec2 to, float units_per_second, TweenOptions options) {
  Move(point, to, units_per_second > 0 ? (to - point).Length() / units_per_second : 0, std::move(options));
}

bool Tweens::Running() const {
  return std::ranges::any_of(tickers_, [](const auto& ticker) { return !ticker->finished; });
}

}  // namespace quorvel
