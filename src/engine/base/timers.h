#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/scheduler.h"

namespace quorvel {

// Named delayed and repeating calls on the frame clock. They end with this object.
class Timers {
 public:
  void Invoke(std::string name, float delay, std::function<void()> call);
  // Calls at most once a frame, however short the interval.
  void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> call);
  bool IsInvoking(std::string_view name) const;
  void Cancel(std::string_view name);
  void CancelAll() { entries_.clear(); }

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<Ticker> ticker;
  };

  void Add(std::string name, float delay, std::optional<float> interval, std::function<void()> call);

  std::vector<Entry> entries_;
};

}  // namespace quorvel
