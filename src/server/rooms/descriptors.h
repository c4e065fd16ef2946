#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::server {

// Descriptors kept for all but the room connections: the web service's, the users' file, the threads' own.
inline constexpr std::uint64_t kDescriptorsBesideRooms = 256;

// The room connections that `descriptors` open files allow, at most `connections`: each takes two, one for reading and
// one for the thread that writes to it.
std::size_t ConnectionsWithin(std::uint64_t descriptors, std::size_t connections);

// Raises this process's soft limit of open files to its hard one, and returns the room connections that fit in it, at
// most `connections`; when that is fewer, says so in the log.
std::size_t FitDescriptors(std::size_t connections);

}  // namespace quorvel::server
