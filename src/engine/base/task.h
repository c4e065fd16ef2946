#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

namespace quorvel {

template <typename T = void>
class Task;

namespace detail {

// One started routine or asynchronous method, shared by all the tasks nested in it.
struct StrandState {
  bool stopped = false;
};

// The strand whose code is running, or null for tasks that their caller holds and polls.
inline thread_local StrandState* current_strand = nullptr;

inline bool CurrentStrandStopped() { return current_strand != nullptr && current_strand->stopped; }

// Frames are pooled, because the script evaluators make one for nearly every node they visit.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

struct PromiseBase {
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) const noexcept {
      const std::coroutine_handle<> parent = self.promise().parent;
      return parent && !CurrentStrandStopped() ? parent : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  static void* operator new(std::size_t size) { return AllocateFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
  void RethrowError() const {
    if (error) std::rethrow_exception(error);
  }

  std::coroutine_handle<> parent;
  std::exception_ptr error;
};

template <typename T>
struct Promise : PromiseBase {
  Task<T> get_return_object();
  template <typename U = T>
  void return_value(U&& result) {
    value.emplace(std::forward<U>(result));
  }
  T Take() {
    RethrowError();
    return std::move(*value);
  }

  std::optional<T> value;
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() const noexcept {}
  void Take() const { RethrowError(); }
};

}  // namespace detail

// A coroutine that starts at once and runs to its first wait. Await it, hold it and poll `Done`, or start it in a
// `TaskGroup`; dropping it cancels it. Coroutines take what they keep by value and are never capturing lambdas.
template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
  Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Task& operator=(Task&& other) noexcept {
    Task taken(std::move(other));
    std::swap(frame_, taken.frame_);
    return *this;
  }
  ~Task() {
    if (frame_) frame_.destroy();
  }

  bool Valid() const { return static_cast<bool>(frame_); }
  bool Done() const { return frame_ && frame_.done(); }

  // The result of a finished task; rethrows what escaped it.
  T Result() { return frame_.promise().Take(); }

  // A stopped parent never goes on, even when its child finished without waiting.
  bool await_ready() const noexcept { return frame_.done() && !detail::CurrentStrandStopped(); }
  void await_suspend(std::coroutine_handle<> parent) const noexcept { frame_.promise().parent = parent; }
  T await_resume() { return Result(); }

 private:
  std::coroutine_handle<promise_type> frame_;
};

template <typename T>
Task<T> detail::Promise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<Promise>::from_promise(*this));
}

inline Task<void> detail::Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise>::from_promise(*this));
}

}  // namespace quorvel
