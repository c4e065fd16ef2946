#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "server/rooms/room_service.h"

namespace quorvel::server {

// The connections on which nobody has logged in yet, by network (/24 or /64) and address, so that a newcomer may take
// the place of one of those from where most come, and no crowd of strangers keeps a new player out.
class Newcomers {
 public:
  void Add(ClientId id, const std::string& address, double opened);
  // Logged in or closed; an id that is not here is passed over.
  void Remove(ClientId id);
  bool Contains(ClientId id) const { return members_.contains(id); }
  std::size_t Size() const { return members_.size(); }
  // The oldest connection of the address that holds the most in the network that holds the most; none when empty.
  std::optional<ClientId> Displaceable() const;

  // The /24 of an IPv4 address (an IPv4-mapped one too), the /64 of an IPv6 one; the address itself when it is none.
  static std::string NetworkOf(const std::string& address);

 private:
  using BySize = std::set<std::pair<std::size_t, std::string>>;
  struct Network {
    std::map<std::string, std::set<std::pair<double, ClientId>>> addresses;  // oldest first
    BySize by_size;                                                          // of its addresses
    std::size_t size = 0;
  };
  struct Member {
    std::string address, network;
    double opened = 0;
  };

  std::map<std::string, Network> networks_;
  BySize by_size_;  // of the networks
  std::map<ClientId, Member> members_;
};

}  // namespace quorvel::server
