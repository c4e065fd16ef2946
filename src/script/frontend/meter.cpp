#include "script/frontend/meter.h"

#include <algorithm>
#include <utility>

namespace quorvel::script {

void* Meter::AllocateKind(std::size_t kind) {
  // Gives the thread's kept blocks back when it ends; blocks freed after that go straight back too.
  struct Emptier {
    ~Emptier() {
      for (std::size_t i = 0; i < std::size(pool_.heads); ++i) {
        for (FreeBlock* block = std::exchange(pool_.heads[i], nullptr); block;) {
          ::operator delete(std::exchange(block, block->next));
        }
        pool_.counts[i] = kMostKeptOfAKind;
      }
    }
  };
  static thread_local const Emptier emptier;
  return ::operator new(std::max<std::size_t>(kind, 1) * kGrain);
}

}  // namespace quorvel::script
