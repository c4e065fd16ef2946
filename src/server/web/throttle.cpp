#include "server/web/throttle.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace quorvel::server {

namespace {
constexpr double kLogEvery = 60;  // seconds
}

Throttle::Throttle(ThrottleRule rule, std::size_t most_keys)
    : rule_(rule), most_keys_(std::max<std::size_t>(most_keys, 2)) {
  if (sodium_init() < 0) throw std::runtime_error("the hashing library cannot start");
  // A secret of this run's own, so that nobody can choose keys whose digests fall together.
  randombytes_buf(secret_.data(), secret_.size());
}

Throttle::Key Throttle::Digest(std::string_view key) const {
  Key digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                     secret_.data(), secret_.size());
  return digest;
}

void Throttle::Leak(Entry& entry, double now) const {
  if (rule_.leak <= 0 || entry.count <= 0) return;
  const double gone = std::floor(std::max(now - entry.at, 0.0) / rule_.leak);
  if (gone <= 0) return;
  entry.count = std::max(entry.count - gone, 0.0);
  entry.at += gone * rule_.leak;
}

double Throttle::Wait(std::string_view key, double now) const {
  const auto found = entries_.find(Digest(key));
  return found == entries_.end() ? 0 : std::max(found->second.until - now, 0.0);
}

double Throttle::Attempts(std::string_view key, double now) const {
  const auto found = entries_.find(Digest(key));
  if (found == entries_.end()) return 0;
  Entry entry = found->second;
  Leak(entry, now);
  return entry.count;
}

Throttle::Entry& Throttle::Find(std::string_view key, double now) {
  const Key digest = Digest(key);
  if (entries_.size() >= most_keys_ && !entries_.contains(digest)) Prune(now);
  return entries_[digest];
}

void Throttle::Count(std::string_view key, double now) {
  Entry& entry = Find(key, now);
  Leak(entry, now);
  // Forgetting starts again from the first attempt after none.
  if (entry.count <= 0) entry.at = now;
  entry.count += 1;
  // The attempt that uses up the last free one makes the next wait `delay`; each after it doubles that.
  const double over = entry.count - rule_.free;
  if (over < 0) return;
  // Kept finite for a count that has grown without bound.
  const double wait = std::min(rule_.delay * std::exp2(std::min(over, 60.0)), rule_.longest);
  entry.until = std::max(entry.until, now + wait);
}

void Throttle::Refund(std::string_view key, double now) {
  const auto found = entries_.find(Digest(key));
  if (found == entries_.end()) return;
  Leak(found->second, now);
  found->second.count = std::max(found->second.count - 1, 0.0);
}

bool Throttle::ShouldLog(std::string_view key, double now) {
  Entry& entry = Find(key, now);
  if (now - entry.logged < kLogEvery) return false;
  entry.logged = now;
  return true;
}

// Full, as from names or addresses made up by the thousand: those with nothing left to count go first, and when
// that leaves more than three quarters, the half that waits least and has counted least, so that the next prune is
// far away.
void Throttle::Prune(double now) {
  for (auto item = entries_.begin(); item != entries_.end();) {
    Entry& entry = item->second;
    Leak(entry, now);
    const bool idle = entry.count <= 0 && entry.until <= now && now - entry.logged >= kLogEvery;
    item = idle ? entries_.erase(item) : std::next(item);
  }
  if (entries_.size() <= most_keys_ / 4 * 3) return;
  std::vector<decltype(entries_)::iterator> order;
  order.reserve(entries_.size());
  for (auto item = entries_.begin(); item != entries_.end(); ++item) order.push_back(item);
  const auto middle = order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2);
  std::nth_element(order.begin(), middle, order.end(), [](const auto& a, const auto& b) {
    return std::pair(a->second.until, a->second.count) < std::pair(b->second.until, b->second.count);
  });
  for (auto item = order.begin(); item != middle; ++item) entries_.erase(*item);
}

}  // namespace quorvel::server
