/*
 * Sizes the room server's connection count to the process's open-file limit: the soft limit is
 * raised first, and the arithmetic then runs on whatever limit holds afterwards, with a warning
 * when the count had to be cut.
 */
#include "server/rooms/descriptors.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/engine_log.h"

namespace quorvel::server {

std::size_t ConnectionsWithin(std::uint64_t descriptors, std::size_t connections) {
  // Compared before subtracting, since the unsigned difference would wrap. With 1024 descriptors
  // 768 remain, enough for 384 connections; with 256 or fewer, room is 0 and the next line lifts
  // it to 1.
  const std::uint64_t room = descriptors > kDescriptorsBesideRooms ? (descriptors - kDescriptorsBesideRooms) / 2 : 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(room, 1), connections));
}

std::size_t FitDescriptors(std::size_t connections) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return connections;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      limit = raised;
    } else {
      LogWarning(std::string("room server: cannot raise the limit of open files: ") + std::strerror(errno));
    }
  }
  const std::uint64_t descriptors = limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : limit.rlim_cur;
  const std::size_t fit = ConnectionsWithin(descriptors, connections);
  if (fit < connections) {
    LogWarning("room server: " + std::to_string(descriptors) + " open files allow " + std::to_string(fit) +
               " room connections, not the " + std::to_string(connections) +
               " of --connections; raise the limit "
               "(ulimit -n) for more");
  }
  return fit;
}

}  // namespace quorvel::server
