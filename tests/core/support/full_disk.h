#pragma once

#include <sys/resource.h>

#include <csignal>

namespace quorvel {

// While it lives, a write fails once its file has `room` bytes.
class FullDisk {
 public:
  explicit FullDisk(rlim_t room = 8) : old_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    const rlimit limit{room, old_limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  void (*old_handler_)(int);
  rlimit old_limit_{};
};

}  // namespace quorvel
