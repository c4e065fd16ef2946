#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace quorvel::server {

// How a throttle counts: the first `free` attempts go at once, each further one waits twice as long as the one
// before, from `delay` up to `longest`. One attempt is forgotten every `leak` seconds.
struct ThrottleRule {
  double free = 5;
  double delay = 1;      // seconds
  double longest = 300;  // seconds
  double leak = 60;      // seconds
};

// Attempts counted by a key (a name, an address). Not locked: its owner keeps it to one thread.
class Throttle {
 public:
  explicit Throttle(ThrottleRule rule, std::size_t most_keys = 100000) : rule_(rule), most_keys_(most_keys) {}

  // Seconds until the key may try again; 0 when it may now.
  double Wait(const std::string& key, double now) const;
  // The attempts counted and not yet forgotten.
  double Attempts(const std::string& key, double now) const;
  // Counts an attempt, and sets the wait for the next one.
  void Count(const std::string& key, double now);
  // Takes back one attempt that turned out well.
  void Refund(const std::string& key, double now);
  // Forgets the key.
  void Clear(const std::string& key) { entries_.erase(key); }
  // Whether a refusal for the key should be logged now: once a minute at most.
  bool ShouldLog(const std::string& key, double now);
  std::size_t Keys() const { return entries_.size(); }

 private:
  struct Entry {
    double count = 0;
    double at = 0;     // when `count` was last brought up to date
    double until = 0;  // no attempt before
    double logged = -1e18;
  };
  double Leaked(const Entry& entry, double now) const;
  void Prune(double now);

  ThrottleRule rule_;
  std::size_t most_keys_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace quorvel::server
