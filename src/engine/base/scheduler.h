#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/task.h"

namespace quorvel {

class Wait;

namespace detail {
struct Strand;
}

// Something that the scheduler steps once a frame, before the tasks: a timer or a tween.
struct Ticker {
  std::function<void(Ticker& self, float seconds)> step;
  bool finished = false;
};

// The frame clock and everything that waits on it. Time passes only through `Advance`, so its owner decides whether
// the clock is real or virtual. The newest scheduler of a thread is its current one.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler& Current();

  // A whole frame. The engine calls the three steps itself, to put input after the first.
  void Advance(float seconds);
  void BeginFrame(float seconds);
  void RunTickers();
  void RunTasks();

  double Now() const { return now_; }
  float DeltaTime() const { return delta_; }
  std::int64_t Frame() const { return frame_; }
  bool Reached(double time) const;

  // The ticker lives as long as its owner keeps the pointer.
  std::shared_ptr<Ticker> AddTicker(std::function<void(Ticker&, float)> step);

 private:
  friend class Wait;
  friend class TaskGroup;

  void DestroyEndedStrands();

  Scheduler* previous_;
  double now_ = 0;
  float delta_ = 0;
  std::int64_t frame_ = 0;
  std::vector<Wait*> waits_;  // null where a wait has ended
  std::vector<std::weak_ptr<Ticker>> tickers_;
  std::vector<std::shared_ptr<detail::Strand>> strands_;
};

// Suspends a task for at least one frame. Made by the three functions below.
class [[nodiscard]] Wait {
 public:
  Wait(double seconds, std::function<bool()> condition) : seconds_(seconds), condition_(std::move(condition)) {}
  Wait(const Wait&) = delete;
  ~Wait();

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter);
  void await_resume() const noexcept {}

 private:
  friend class Scheduler;

  bool Over() const;

  double seconds_;
  std::function<bool()> condition_;
  double started_at_ = 0;
  std::int64_t started_in_frame_ = 0;
  std::coroutine_handle<> waiter_;
  detail::StrandState* strand_ = nullptr;
  Scheduler* scheduler_ = nullptr;
  std::size_t slot_ = 0;
};

inline Wait NextFrame() { return {0, nullptr}; }
inline Wait WaitSeconds(float seconds) { return {seconds, nullptr}; }
// Tests the condition once a frame, from the next frame on. Capture by reference only: g++ 12 destroys the owning
// captures of a lambda written inside a co_await expression twice.
template <typename Condition>
Wait WaitUntil(Condition condition) {
  static_assert(std::is_trivially_destructible_v<Condition>, "capture references, pointers and numbers only");
  return {0, condition};
}

// Watches or stops one started task without owning it.
class TaskHandle {
 public:
  TaskHandle() = default;
  bool Running() const;
  void Stop();

 private:
  friend class TaskGroup;
  explicit TaskHandle(std::weak_ptr<detail::Strand> strand) : strand_(std::move(strand)) {}
  std::weak_ptr<detail::Strand> strand_;
};

// Owns detached tasks: a component's routines or a scene's asynchronous methods. An error that escapes one is logged.
class TaskGroup {
 public:
  TaskGroup() = default;
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup() { Cancel(); }

  // `start` only calls the coroutine, as in `Start([&] { return March(army); })`; it is not one itself.
  TaskHandle Start(const std::function<Task<>()>& start);

  // Only marks: a task that calls this runs on to its next wait, and tasks started afterwards live.
  void StopAll();

  // Stops all and destroys their frames now, except those of a task that is running.
  void Cancel();

  bool Idle() const;

 private:
  std::vector<std::weak_ptr<detail::Strand>> strands_;
};

// A result that arrives from outside, such as a reply or a player's choice. Copies share it.
template <typename T>
class Completion {
 public:
  void Set(T value) const { *value_ = std::move(value); }
  bool IsSet() const { return value_->has_value(); }
  Task<T> Get() const { return Await(value_); }

 private:
  static Task<T> Await(std::shared_ptr<std::optional<T>> value) {
    while (!value->has_value()) co_await NextFrame();
    co_return **value;
  }

  std::shared_ptr<std::optional<T>> value_ = std::make_shared<std::optional<T>>();
};

}  // namespace quorvel
