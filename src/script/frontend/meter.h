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
  // Making a block and giving it back, besides filling it: a script that makes an object in each step of a loop runs
  // at about half the pace of one that only computes.
  static constexpr std::uint64_t kStepsPerAllocation = 4;

  [[gnu::always_inline]] static void Charge(std::uint64_t work) { steps += work; }
  // For one pass over a block of memory.
  static void ChargeBytes(std::size_t size) { steps += size / kBytesPerStep; }

  // What making a block and giving it back count. A block that is kept for the same use again counts both, so that
  // the budget and the collections see it as made anew.
  [[gnu::always_inline]] static void CountAllocation(std::size_t size) {
    bytes += size;
    steps += kStepsPerAllocation + size / kBytesPerStep;
  }
  [[gnu::always_inline]] static void CountFree(std::size_t size) { bytes -= size; }

  static void* Allocate(std::size_t size) {
    CountAllocation(size);
    return AllocateUncounted(size);
  }
  static void Free(void* block, std::size_t size) noexcept {
    CountFree(size);
    FreeUncounted(block, size);
  }
  // For a block whose owner counts what it stands for on its own, as a table made larger than the budget sees it.
  static void* AllocateUncounted(std::size_t size) {
    if (kPooling && size <= kLargestPooled) {
      FreeLists& pool = pool_;
      const std::size_t kind = KindOf(size);
      if (FreeBlock* block = pool.heads[kind]) {
        pool.heads[kind] = block->next;
        --pool.counts[kind];
        return block;
      }
      return AllocateKind(kind);
    }
    return ::operator new(size);
  }
  static void FreeUncounted(void* block, std::size_t size) noexcept {
    if (kPooling && size <= kLargestPooled) {
      FreeLists& pool = pool_;
      const std::size_t kind = KindOf(size);
      if (pool.counts[kind] < kMostKeptOfAKind) {
        pool.heads[kind] = new (block) FreeBlock{pool.heads[kind]};
        ++pool.counts[kind];
        return;
      }
    }
    ::operator delete(block);
  }

  // For a block that is used at once and so never made: what making and freeing one of `size` bytes costs.
  static void ChargeUnmade(std::size_t size) { steps += kStepsPerAllocation + size / kBytesPerStep; }

  static inline std::uint64_t steps = 0;
  static inline std::size_t bytes = 0;

  // Calls, objects and lists make and free small blocks all the time; those are kept for reuse on their thread.
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer must see every block freed, to catch a use after free.
  static constexpr bool kPooling = false;
#else
  static constexpr bool kPooling = true;
#endif

 private:
  static constexpr std::size_t kLargestPooled = 256;
  static constexpr std::size_t kGrain = 16;
  static constexpr std::uint32_t kMostKeptOfAKind = 4096;

  struct FreeBlock {
    FreeBlock* next;
  };
  // Plain data, so that reaching it costs no call; `AllocateKind` arranges for it to be emptied when its thread ends.
  struct FreeLists {
    FreeBlock* heads[kLargestPooled / kGrain + 1];
    std::uint32_t counts[kLargestPooled / kGrain + 1];
  };

  static std::size_t KindOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
  static void* AllocateKind(std::size_t kind);

  static inline thread_local FreeLists pool_{};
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
