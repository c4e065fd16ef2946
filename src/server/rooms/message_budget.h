#pragma once

#include <algorithm>

namespace quorvel::server {

// A token bucket of messages: `rate` a second, and as many as arrive in `burst_seconds` at once. A message beyond it
// is refused but still counted, down to a debt of `most_debt`, so that a sender that keeps exceeding it is seen.
class MessageBudget {
 public:
  static constexpr double kBurstSeconds = 5;

  MessageBudget(double rate, double most_debt, double now)
      : rate_(rate), most_debt_(most_debt), tokens_(rate * kBurstSeconds), at_(now) {}

  // Whether a message may go now, without counting it.
  bool Allows(double now) {
    Refill(now);
    return tokens_ >= 1;
  }
  // Counts a message, gone or refused.
  void Spend() { tokens_ = std::max(tokens_ - 1, -most_debt_); }
  // Whether the debt is as deep as it goes.
  bool Exhausted() const { return tokens_ <= -most_debt_; }
  bool InDebt(double now) {
    Refill(now);
    return tokens_ < 0;
  }
  bool Full(double now) const { return tokens_ + (now - at_) * rate_ >= rate_ * kBurstSeconds; }

 private:
  void Refill(double now) {
    tokens_ = std::min(tokens_ + std::max(now - at_, 0.0) * rate_, rate_ * kBurstSeconds);
    at_ = std::max(at_, now);
  }

  double rate_;
  double most_debt_;
  double tokens_;
  double at_;  // seconds
};

}  // namespace quorvel::server
