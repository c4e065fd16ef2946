#include "script/frontend/meter.h"

#include <array>
#include <utility>

namespace quorvel::script {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = Meter::kLargestPooled / kGrain;
// Enough for the deepest run of calls; beyond that, blocks go back to the system.
constexpr std::size_t kMostKeptPerClass = 4096;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer must see every block freed, to catch a use after free.
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

// The blocks kept on one thread, by size class.
class Pool {
 public:
  // Blocks freed while the thread ends, after its pool, go straight back to the system.
  static inline thread_local bool gone = false;

  Pool() = default;
  Pool(const Pool&) = delete;
  ~Pool() {
    gone = true;
    for (FreeBlock* list : lists_) {
      while (list) ::operator delete(std::exchange(list, list->next));
    }
  }

  void* Take(std::size_t size) {
    const std::size_t kind = ClassOf(size);
    if (FreeBlock* block = lists_[kind]) {
      lists_[kind] = block->next;
      --counts_[kind];
      return block;
    }
    return ::operator new((kind + 1) * kGrain);
  }

  void Keep(void* block, std::size_t size) noexcept {
    const std::size_t kind = ClassOf(size);
    if (counts_[kind] == kMostKeptPerClass) return ::operator delete(block);
    lists_[kind] = new (block) FreeBlock{lists_[kind]};
    ++counts_[kind];
  }

 private:
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

  std::array<FreeBlock*, kClasses> lists_{};
  std::array<std::size_t, kClasses> counts_{};
};

thread_local Pool pool;

}  // namespace

void* Meter::TakePooled(std::size_t size) { return kPooling && !Pool::gone ? pool.Take(size) : ::operator new(size); }

void Meter::KeepPooled(void* block, std::size_t size) noexcept {
  if (kPooling && !Pool::gone) return pool.Keep(block, size);
  ::operator delete(block);
}

}  // namespace quorvel::script
