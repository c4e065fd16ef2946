#pragma once

#include <cstddef>
#include <cstdint>

#include "script/frontend/meter.h"

// Scripts come from strangers. These limits are far above what a story needs, and keep any script from freezing the
// game or using up its stack or memory.
namespace quorvel::script {

inline constexpr std::size_t kMaxTextLength = 5'000'000;
inline constexpr std::size_t kMaxArrayLength = 2'000'000;
// Of arrays and objects inside each other, when they are written as text.
inline constexpr int kMaxValueDepth = 100;

struct RunLimits {
  // Between two suspensions. An endless loop holds the game for under half a second before it is stopped.
  std::uint64_t steps = 25'000'000;
  std::size_t bytes = 256 << 20;
};

// Watches the meter while a script runs, and collects garbage as the heap grows. What the host does with script
// values between runs is never cut short.
class Budget {
 public:
  // Held while the host is inside a machine. It starts a budget, unless a script is running: then it shares that one.
  class Entry {
   public:
    explicit Entry(const RunLimits& limits) : outermost_(!running_) {
      if (outermost_) Restart(limits);
      running_ = true;
      ++entries_;
    }
    Entry(const Entry&) = delete;
    ~Entry() {
      --entries_;
      if (outermost_) running_ = false;
    }

   private:
    bool outermost_;
  };

  // A script that has waited has no `Entry` around it, so it tells when it goes on and when it waits again or ends.
  static void Resume(const RunLimits& limits, bool new_budget) {
    if (new_budget && !running_) Restart(limits);
    running_ = true;
  }
  static void Pause() {
    if (entries_ == 0) running_ = false;
  }

  // Throws `ScriptAbortedException` when the run has used up its steps or its memory.
  [[gnu::always_inline]] static void Spend(std::uint64_t steps) {
    Meter::Charge(steps);
    if (Due()) [[unlikely]]
      CheckIfDue();
  }
  // True when a check of the budget may be due or a machine has been told to stop: one comparison, which the
  // evaluation of every node makes.
  [[gnu::always_inline]] static bool Due() { return Meter::steps >= next_look_; }
  static void CheckIfDue() {
    if (Meter::steps >= next_check_) Check();
  }
  // A machine that has been told to stop, or that goes on again; while one is stopped, `Due` is always true.
  static void NoteStopped(bool stopped) {
    stopped_machines_ += stopped ? 1 : -1;
    Look();
  }
  static void SpendOnUnits(std::size_t count) { Spend(1 + count / kUnitsPerStep); }

 private:
  static constexpr std::size_t kUnitsPerStep = 8;

  static void Restart(const RunLimits& limits);
  static void Check();

  static inline bool running_ = false;
  static inline int entries_ = 0;
  static void Look() { next_look_ = stopped_machines_ > 0 ? 0 : next_check_; }

  static inline std::uint64_t next_check_ = 0;
  static inline std::uint64_t next_look_ = 0;
  static inline int stopped_machines_ = 0;
};

// What making an object, a list or a function charges, besides its blocks.
inline constexpr int kStepsPerObject = 8;

// An error costs far more than a node: the host makes and throws it, then unwinds every call that it leaves. Measured
// in steps of the plain evaluation of a node, so that an endless script of errors is stopped as soon as one of plain
// work. They are charged without a check while the error is in flight; the next node makes it.
inline constexpr std::uint64_t kStepsPerError = 2000;
inline constexpr std::uint64_t kStepsPerErrorFrame = 10;  // each call that its stack lists
inline constexpr std::uint64_t kStepsPerUnwoundCall = 3000;
inline void ChargeError(std::size_t frames) { Meter::Charge(kStepsPerError + frames * kStepsPerErrorFrame); }
inline void ChargeUnwoundCall() { Meter::Charge(kStepsPerUnwoundCall); }

// These three throw script errors, which take the place of the node last evaluated (`ScriptContext::PlaceError`).
[[noreturn]] void ThrowTextTooLong();
[[gnu::always_inline]] inline void CheckTextLength(std::size_t length) {
  if (length > kMaxTextLength) [[unlikely]]
    ThrowTextTooLong();
}
void CheckArrayLength(std::size_t length);
// The stack grows downward; below this address no further call may begin. Until the thread's first check has found
// it, it is the highest address, which sends that check to `FindNativeStackLimit`.
inline constinit thread_local std::uintptr_t native_stack_limit = UINTPTR_MAX;
// Finds the limit, or throws when the stack is already past it.
void FindNativeStackLimit();
// Leaves room for the deepest tree and for parsing one. It comes with every call, so it is no call itself.
[[gnu::always_inline]] inline void CheckNativeStack() {
  if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < native_stack_limit) [[unlikely]]
    FindNativeStackLimit();
}

}  // namespace quorvel::script
