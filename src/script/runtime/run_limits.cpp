#include "script/runtime/run_limits.h"

#include <pthread.h>

#include <algorithm>
#include <limits>

#include "script/runtime/errors.h"
#include "script/runtime/heap.h"

namespace quorvel::script {
namespace {

constexpr std::uint64_t kStepsBetweenChecks = 4096;
constexpr std::size_t kStackReserve = 4 << 20;
// Each of a collection's three passes over the cells misses the cache for most of them.
constexpr std::uint64_t kStepsPerCollectedCell = 160;

std::uint64_t last_step = std::numeric_limits<std::uint64_t>::max();
std::size_t byte_limit = RunLimits().bytes;

// Below half the thread's stack, keeping at most `kStackReserve` for the host.
std::uintptr_t FindStackLimit() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* lowest = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  return reinterpret_cast<std::uintptr_t>(lowest) + std::min(size / 2, kStackReserve);
}

ScriptAbortedException TooLong() {
  return ScriptAbortedException("Script stopped: it ran too long without waiting.", nullptr);
}

}  // namespace

void Budget::Restart(const RunLimits& limits) {
  // A runner without a limit asks for the most steps there are.
  last_step = Meter::steps + std::min(limits.steps, std::numeric_limits<std::uint64_t>::max() - Meter::steps);
  byte_limit = limits.bytes;
}

void Budget::Check() {
  if (running_ && Meter::steps > last_step) throw TooLong();
  const std::size_t most_bytes = running_ ? byte_limit : std::numeric_limits<std::size_t>::max();
  if (Meter::bytes > std::min(NextCollectionAt(), most_bytes)) {
    // Paid before it is done, so that a script that keeps all it makes stops before a collection it cannot pay for.
    Meter::Charge(LiveCells() * kStepsPerCollectedCell);
    if (running_ && Meter::steps > last_step) throw TooLong();
    CollectGarbage();
    if (Meter::bytes > most_bytes) throw ScriptAbortedException("Script stopped: it uses too much memory.", nullptr);
  }
  next_check_ = Meter::steps + kStepsBetweenChecks;
  Look();
}

void ThrowTextTooLong() { throw QelScriptRuntimeException("Text is too long.", nullptr); }

void CheckArrayLength(std::size_t length) {
  if (length > kMaxArrayLength) throw QelScriptRuntimeException("Array is too long.", nullptr);
}

void FindNativeStackLimit() {
  static constinit thread_local bool found = false;
  if (!found) {
    native_stack_limit = FindStackLimit();
    found = true;
    if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) >= native_stack_limit) return;
  }
  throw CallStackOverflowException();
}

}  // namespace quorvel::script
