#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace quorvel::script {

// Counts the work that scripts do and the memory that they hold, so that the runtime can end one that takes too much.
// A step is about the cost of evaluating one node. Like everything of the language, it belongs to the main thread.
struct Meter {
  static constexpr std::size_t kBytesPerStep = 64;

  static void Charge(std::uint64_t work) { steps += work; }
  // For one pass over a block of memory.
  static void ChargeBytes(std::size_t size) { steps += size / kBytesPerStep; }

  static void* Allocate(std::size_t size) {
    bytes += size;
    ChargeBytes(size);
    return size <= kLargestPooled ? TakePooled(size) : ::operator new(size);
  }
  static void Free(void* block, std::size_t size) noexcept {
    bytes -= size;
    if (size <= kLargestPooled) return KeepPooled(block, size);
    ::operator delete(block);
  }

  // Calls, objects and lists make and free small blocks all the time; those are kept for reuse on their thread.
  static constexpr std::size_t kLargestPooled = 256;
  static void* TakePooled(std::size_t size);
  static void KeepPooled(void* block, std::size_t size) noexcept;

  static inline std::uint64_t steps = 0;
  static inline std::size_t bytes = 0;
};

// Makes a standard container count toward the meter.
template <typename T>
struct MeteredAllocator {
  using value_type = T;

  MeteredAllocator() = default;
  template <typename U>
  MeteredAllocator(const MeteredAllocator<U>&) {}

  // NOLINTBEGIN(bugprone-sizeof-expression): T may be a pointer, and then its size is what is meant
  T* allocate(std::size_t count) { return static_cast<T*>(Meter::Allocate(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { Meter::Free(block, count * sizeof(T)); }
  // NOLINTEND(bugprone-sizeof-expression)
  friend bool operator==(const MeteredAllocator&, const MeteredAllocator&) { return true; }
};

template <typename T>
using MeteredVector = std::vector<T, MeteredAllocator<T>>;

}  // namespace quorvel::script
