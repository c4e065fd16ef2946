/*
 * Calls handlers when an event is raised, holding them only weakly, so dropping the Subscription
 * unsubscribes.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace quorvel {

// A handler stays subscribed for as long as this is kept.
using Subscription = std::shared_ptr<void>;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    std::erase_if(handlers_, [](const auto& weak) { return weak.expired(); });
    auto kept = std::make_shared<Handler>(std::move(handler));
    handlers_.push_back(kept);
    return kept;
  }

  void Raise(Args... args) const {
    // Walking a copy lets a handler subscribe others during the call; those are first called by
    // the next raise.
    for (const auto& weak : std::vector(handlers_)) {
      if (const auto handler = weak.lock()) (*handler)(args...);
    }
  }

 private:
  std::vector<std::weak_ptr<Handler>> handlers_;
};

}  // namespace quorvel
