#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace quorvel::server {

// How a throttle counts: the first `free` attempts go at once, and each further one waits twice as long as the one
// before, from `delay` up to `longest`. One whole attempt is forgotten every `leak` seconds.
struct ThrottleRule {
  double free = 5;
  double delay = 1;      // seconds
  double longest = 300;  // seconds
  double leak = 60;      // seconds
};

// Attempts counted by a key (a name, an address). It keeps a short keyed digest of each key, never the key, and at
// most `most_keys` of them, so that its memory is bounded whatever the keys are. Not locked: its owner keeps it to
// one thread.
class Throttle {
 public:
  static constexpr std::size_t kMostKeys = 100000;  // some 9 MB at most

  explicit Throttle(ThrottleRule rule, std::size_t most_keys = kMostKeys);

  // Seconds until the key may try again; 0 when it may now.
  double Wait(std::string_view key, double now) const;
  // The attempts counted and not yet forgotten.
  double Attempts(std::string_view key, double now) const;
  // Counts an attempt, and sets the wait for the next one.
  void Count(std::string_view key, double now);
  // Takes back one attempt that turned out well.
  void Refund(std::string_view key, double now);
  // Forgets the key.
  void Clear(std::string_view key) { entries_.erase(Digest(key)); }
  // Whether a refusal for the key should be logged now: once a minute at most.
  bool ShouldLog(std::string_view key, double now);
  std::size_t Keys() const { return entries_.size(); }

 private:
  using Key = std::array<unsigned char, 16>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      std::size_t value = 0;
      std::memcpy(&value, key.data(), sizeof value);
      return value;
    }
  };
  struct Entry {
    double count = 0;  // whole attempts
    double at = 0;     // from when the next one is forgotten
    double until = 0;  // no attempt before
    double logged = -1e18;
  };

  Key Digest(std::string_view key) const;
  // The entry of the key, made when there is none; room is made first when the throttle is full.
  Entry& Find(std::string_view key, double now);
  // Forgets the whole attempts whose time has come.
  void Leak(Entry& entry, double now) const;
  void Prune(double now);

  ThrottleRule rule_;
  std::size_t most_keys_;
  Key secret_{};
  std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace quorvel::server
