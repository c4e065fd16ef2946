#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace quorvel::server {

// The bytes that feedback may take on disk: what one address may store in a day, and what all of it may hold.
struct FeedbackBounds {
  std::int64_t of_address = std::int64_t{16} << 20;
  std::int64_t in_all = std::int64_t{1} << 30;
};

// Counts the feedback that is stored. An address's bytes are forgotten at the rate of its bound a day, so that it may
// send its day's worth at once and then as much again each day. Not locked: its owner keeps it to one thread.
class FeedbackRoom {
 public:
  // `stored`: the bytes that the feedback on disk holds now.
  FeedbackRoom(FeedbackBounds bounds, std::int64_t stored) : bounds_(bounds), stored_(stored) {}

  struct Verdict {
    std::string reason;   // for the sender; empty when the feedback may be stored
    int retry_after = 0;  // seconds until it may, where waiting helps
    std::string log;      // for the operator, once a minute for each address and for the whole
    bool full = false;    // refused because all feedback holds what it may
  };
  Verdict Check(const std::string& address, std::int64_t bytes, double now);
  // Counts feedback that was stored.
  void Take(const std::string& address, std::int64_t bytes, double now);
  // After the operator deleted some.
  void Recount(std::int64_t stored) { stored_ = stored; }

 private:
  struct Entry {
    double bytes = 0;  // not yet forgotten
    double at = 0;     // when `bytes` was last brought up to date
    double logged = -1e18;
  };
  double Remembered(const Entry& entry, double now) const;
  // Room for the entry of a new address; false when there is none.
  bool Prune(double now);

  FeedbackBounds bounds_;
  std::int64_t stored_;
  std::unordered_map<std::string, Entry> entries_;
  double full_logged_ = -1e18;
};

}  // namespace quorvel::server
