/*
 * Turns named calls into scheduler tickers that compare the clock with a due time. The scheduler
 * keeps only weak pointers, so an entry here keeps its ticker alive and erasing it ends the call.
 */
#include "engine/base/timers.h"

#include <algorithm>

namespace quorvel {

void Timers::Invoke(std::string name, float delay, std::function<void()> call) {
  Add(std::move(name), delay, std::nullopt, std::move(call));
}

void Timers::InvokeRepeating(std::string name, float delay, float interval, std::function<void()> call) {
  Add(std::move(name), delay, interval, std::move(call));
}

void Timers::Add(std::string name, float delay, std::optional<float> interval, std::function<void()> call) {
  std::erase_if(entries_, [](const Entry& entry) { return entry.ticker->finished; });
  Scheduler& scheduler = Scheduler::Current();
  auto step = [&scheduler, due = scheduler.Now() + delay, interval, call = std::move(call)](Ticker& self,
                                                                                            float) mutable {
    if (!scheduler.Reached(due)) return;
    // Set before the call, so that inside a one-shot callback `IsInvoking` no longer counts it.
    self.finished = !interval;
    // Missed repeats collapse into one: due at 1.0 with interval 0.5 but reached at 1.7, the next
    // is due at 1.7, not 1.5.
    due = std::max(due + interval.value_or(0), scheduler.Now());
    call();
  };
  entries_.push_back({std::move(name), scheduler.AddTicker(std::move(step))});
}

bool Timers::IsInvoking(std::string_view name) const {
  return std::ranges::any_of(entries_,
                             [&](const Entry& entry) { return entry.name == name && !entry.ticker->finished; });
}

void Timers::Cancel(std::string_view name) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.name == name; });
}

}  // namespace quorvel
