/*
 * Counts connections by address and by network in sorted sets, so that the one to give up is found
 * at their ends without a scan. Add and Remove must change the counts and both size indexes in
 * step, as Displaceable looks up what the indexes name with at(), which throws on a missing key.
 * Remove rebuilds the keys it erases from what Add stored in the member.
 */
#include "server/rooms/newcomers.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorvel::server {

namespace {

// Moves `key` from `before` connections to `after` in an index by size.
template <class Index>
void Resize(Index& index, const std::string& key, std::size_t before, std::size_t after) {
  // A size of 0 has no entry, so the last of an index leads to something that holds a connection.
  if (before > 0) index.erase({before, key});
  if (after > 0) index.emplace(after, key);
}

}  // namespace

std::string Newcomers::NetworkOf(const std::string& address) {
  std::array<unsigned char, 16> bytes{};
  if (::inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) {
    return std::to_string(bytes[0]) + '.' + std::to_string(bytes[1]) + '.' + std::to_string(bytes[2]) + ".0/24";
  }
  if (::inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return address;
  constexpr std::array<unsigned char, 12> kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::equal(kMapped.begin(), kMapped.end(), bytes.begin())) {
    return std::to_string(bytes[12]) + '.' + std::to_string(bytes[13]) + '.' + std::to_string(bytes[14]) + ".0/24";
  }
  std::string network;
  for (int i = 0; i < 8; i += 2) {
    std::array<char, 8> group{};
    // 2001:db8:1:2::5 gives "2001:db8:1:2:", and the end makes it "2001:db8:1:2::/64".
    std::snprintf(group.data(), group.size(), "%x:", (bytes[i] << 8) | bytes[i + 1]);
    network += group.data();
  }
  return network + ":/64";
}

void Newcomers::Add(ClientId id, const std::string& address, double opened) {
  // A second Add would raise the network's size twice, while Remove lowers it once.
  if (members_.contains(id)) return;
  const std::string network = NetworkOf(address);
  Network& own = networks_[network];
  auto& connections = own.addresses[address];
  Resize(own.by_size, address, connections.size(), connections.size() + 1);
  connections.emplace(opened, id);
  Resize(by_size_, network, own.size, own.size + 1);
  ++own.size;
  members_.emplace(id, Member{address, network, opened});
}

void Newcomers::Remove(ClientId id) {
  const auto found = members_.find(id);
  if (found == members_.end()) return;
  const Member& member = found->second;
  Network& own = networks_.at(member.network);
  auto& connections = own.addresses.at(member.address);
  Resize(own.by_size, member.address, connections.size(), connections.size() - 1);
  connections.erase({member.opened, id});
  if (connections.empty()) own.addresses.erase(member.address);
  Resize(by_size_, member.network, own.size, own.size - 1);
  if (--own.size == 0) networks_.erase(member.network);
  // Last, since `member` refers into this entry.
  members_.erase(found);
}

std::optional<ClientId> Newcomers::Displaceable() const {
  if (by_size_.empty()) return std::nullopt;
  // Among equal sizes the greatest text wins: of {3, "a"} and {3, "b"}, "b".
  const Network& network = networks_.at(by_size_.rbegin()->second);
  return network.addresses.at(network.by_size.rbegin()->second).begin()->second;
}

}  // namespace quorvel::server
