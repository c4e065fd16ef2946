/*
 * Decides whether feedback may be stored, by a total for all and a slowly draining count for each
 * address. The owner asks Check first and calls Take with the same size once the feedback is
 * stored; Check itself counts no bytes and only notes when it last logged. Every `now` is in
 * seconds and must come from the same clock.
 */
#include "server/web/feedback_room.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/numbers.h"

namespace quorvel::server {
namespace {

constexpr double kDay = 24 * 60 * 60, kLogEvery = 60;
// Beyond this many addresses that stored feedback lately, a new one waits: the entries stay small whatever comes.
constexpr std::size_t kMostAddresses = 10000;
constexpr int kBusySeconds = 60;

double MiB(std::int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

}  // namespace

double FeedbackRoom::Remembered(const Entry& entry, double now) const {
  // With a bound of 16 MiB, 12 MiB noted a quarter of a day ago have lost 4 and count as 8. A
  // clock that went back forgets nothing.
  const double forgotten = std::max(now - entry.at, 0.0) * static_cast<double>(bounds_.of_address) / kDay;
  return std::max(entry.bytes - forgotten, 0.0);
}

bool FeedbackRoom::Prune(double now) {
  if (entries_.size() < kMostAddresses) return true;
  std::erase_if(entries_, [&](const auto& pair) {
    // An entry may go only when losing it changes nothing. Erased sooner, an address would regain
    // its allowance or be logged again within the minute.
    return Remembered(pair.second, now) == 0 && now - pair.second.logged >= kLogEvery;
  });
  return entries_.size() < kMostAddresses;
}

FeedbackRoom::Verdict FeedbackRoom::Check(const std::string& address, std::int64_t bytes, double now) {
  Verdict verdict;
  // Filling the total exactly is still allowed. This refusal leaves `retry_after` at 0, as stored
  // bytes do not drain with time.
  if (stored_ + bytes > bounds_.in_all) {
    verdict.reason = "The server has no room for more feedback.";
    verdict.full = true;
    if (now - full_logged_ >= kLogEvery) {
      full_logged_ = now;
      verdict.log =
          Format("web server: feedback is refused, since what is stored ({0:F1} MiB) reaches the bound", MiB(stored_));
    }
    return verdict;
  }
  // No wait could make this fit, so none is offered.
  if (bytes > bounds_.of_address) {
    verdict.reason = "This feedback is larger than the server takes.";
    return verdict;
  }
  auto found = entries_.find(address);
  // A new address gets its entry in Take and not here, so requests that store nothing do not fill
  // the map.
  if (found == entries_.end()) {
    if (Prune(now)) return verdict;
    verdict.reason = Format("The server takes no more feedback now; try again in {0} seconds.", kBusySeconds);
    verdict.retry_after = kBusySeconds;
    return verdict;
  }
  Entry& entry = found->second;
  // With a bound of 16 MiB, 12 remembered and 6 offered, `over` is 2 MiB, which takes an eighth of
  // a day, or 10800 seconds, to drain.
  const double over = Remembered(entry, now) + static_cast<double>(bytes - bounds_.of_address);
  if (over <= 0) return verdict;
  verdict.retry_after = std::max(CeilToInt(over * kDay / static_cast<double>(bounds_.of_address)), 1);
  verdict.reason = Format("This address has sent as much feedback as it may for now; try again in {0} seconds.",
                          verdict.retry_after);
  if (now - entry.logged >= kLogEvery) {
    entry.logged = now;
    verdict.log =
        Format("web server: feedback from {0} is refused beyond {1:F1} MiB a day", address, MiB(bounds_.of_address));
  }
  return verdict;
}

void FeedbackRoom::Take(const std::string& address, std::int64_t bytes, double now) {
  stored_ += bytes;
  Entry& entry = entries_[address];
  // The old bytes must be aged by the old `at` before that is moved to `now`.
  entry.bytes = Remembered(entry, now) + static_cast<double>(bytes);
  entry.at = now;
}

}  // namespace quorvel::server
