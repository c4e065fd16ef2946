#include "server/web/throttle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::server {

namespace {
constexpr double kLogEvery = 60;  // seconds
}

double Throttle::Leaked(const Entry& entry, double now) const {
  const double gone = rule_.leak > 0 ? std::max(now - entry.at, 0.0) / rule_.leak : 0;
  return std::max(entry.count - gone, 0.0);
}

double Throttle::Wait(const std::string& key, double now) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? 0 : std::max(found->second.until - now, 0.0);
}

double Throttle::Attempts(const std::string& key, double now) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? 0 : Leaked(found->second, now);
}

void Throttle::Count(const std::string& key, double now) {
  if (entries_.size() >= most_keys_ && !entries_.contains(key)) Prune(now);
  Entry& entry = entries_[key];
  entry.count = Leaked(entry, now) + 1;
  entry.at = now;
  // The attempt that uses up the free ones makes the next wait.
  const double over = std::ceil(entry.count - rule_.free) + 1;
  if (over <= 0 || entry.count < rule_.free) return;
  // 2^(over-1), kept finite for a count that has grown without bound.
  const double wait = std::min(rule_.delay * std::exp2(std::min(over - 1, 60.0)), rule_.longest);
  entry.until = std::max(entry.until, now + wait);
}

void Throttle::Refund(const std::string& key, double now) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  found->second.count = std::max(Leaked(found->second, now) - 1, 0.0);
  found->second.at = now;
}

bool Throttle::ShouldLog(const std::string& key, double now) {
  Entry& entry = entries_[key];
  if (now - entry.logged < kLogEvery) return false;
  entry.logged = now;
  return true;
}

// Many keys, as from names made up by the thousand: those with nothing left to count go first, and when that is not
// enough, the half that waits least.
void Throttle::Prune(double now) {
  std::erase_if(entries_, [&](const auto& item) {
    return Leaked(item.second, now) == 0 && item.second.until <= now && now - item.second.logged >= kLogEvery;
  });
  if (entries_.size() < most_keys_) return;
  std::vector<double> untils;
  untils.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) untils.push_back(entry.until);
  auto middle = untils.begin() + static_cast<std::ptrdiff_t>(untils.size() / 2);
  std::nth_element(untils.begin(), middle, untils.end());
  const double cut = *middle;
  std::erase_if(entries_, [cut](const auto& item) { return item.second.until <= cut; });
}

}  // namespace quorvel::server
