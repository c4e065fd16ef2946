/*
 * Recycles coroutine frames through free lists, one for each 64-byte size class on each thread. A
 * freed frame holds the link to the next spare in its own memory. Both functions work out the
 * class from the size, so a frame must be freed with the size it was allocated with.
 */
#include "engine/base/task.h"

#include <array>
#include <new>

namespace quorvel::detail {
namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kSizeClasses = 32;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // a pool would hide the use of a destroyed frame
#else
constexpr bool kPooled = true;
#endif

struct SpareFrame {
  SpareFrame* next;
};
thread_local std::array<SpareFrame*, kSizeClasses> spare_frames{};

}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t size_class = size / kStep;
  if (!kPooled || size_class >= kSizeClasses) return ::operator new(size);
  SpareFrame*& spare = spare_frames[size_class];
  // New blocks fill the whole class, so any frame of it can reuse them: sizes 64 to 127 all get
  // 128 bytes.
  return spare ? std::exchange(spare, spare->next) : ::operator new((size_class + 1) * kStep);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
  const std::size_t size_class = size / kStep;
  if (!kPooled || size_class >= kSizeClasses) return ::operator delete(frame);
  spare_frames[size_class] = new (frame) SpareFrame{spare_frames[size_class]};
}

}  // namespace quorvel::detail
