#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "server/web/throttle.h"

namespace quorvel::server {
namespace {

TEST(Throttle, AQuickRunGetsExactlyItsFreeAttemptsThenWaits) {
  // The rules of names and addresses at a login, and of web writes; each run faster than its rule forgets.
  for (const ThrottleRule rule : {ThrottleRule{.free = 5, .delay = 1, .longest = 300, .leak = 60},
                                  ThrottleRule{.free = 20, .delay = 1, .longest = 300, .leak = 10},
                                  ThrottleRule{.free = 30, .delay = 1, .longest = 300, .leak = 2}}) {
    Throttle throttle(rule);
    double now = 1000;
    const double pace = std::min(rule.delay, rule.leak / rule.free) / 4;
    int passed = 0;
    while (throttle.Wait("10.0.0.1", now) == 0 && passed < 100) {
      throttle.Count("10.0.0.1", now);
      ++passed;
      now += pace;
    }
    EXPECT_EQ(passed, rule.free) << rule.free;
    // The next may go once `delay` has passed since the last free one, and the one after it waits twice as long.
    EXPECT_NEAR(throttle.Wait("10.0.0.1", now), rule.delay - pace, 1e-9) << rule.free;
    now += throttle.Wait("10.0.0.1", now);
    throttle.Count("10.0.0.1", now);
    EXPECT_DOUBLE_EQ(throttle.Wait("10.0.0.1", now), rule.delay * 2) << rule.free;
    // After a long pause all are forgotten, and the free ones are free again.
    now += rule.leak * (rule.free + 10) + 300;
    EXPECT_EQ(throttle.Attempts("10.0.0.1", now), 0);
  }
}

TEST(Throttle, KeepsFewEntriesAndNoneOfTheirBytesWhateverTheKeys) {
  Throttle throttle({.free = 1, .delay = 1, .longest = 300, .leak = 60}, 1000);
  double now = 1000;
  for (int i = 0; i < 10; ++i) throttle.Count("victim", now);
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 20000; ++i) {
    std::string key(6000, 'x');
    key += std::to_string(i);
    throttle.Count(key, now);
    throttle.ShouldLog(key, now);
    now += 0.001;
  }
  EXPECT_LE(throttle.Keys(), 1000u);
  // 1,000 keys kept as they came would take 6 MB.
  EXPECT_LT(mallinfo2().uordblks, before + (std::size_t{1} << 20));
  // The one that waits longest is kept.
  EXPECT_GT(throttle.Wait("victim", now), 200);
}

}  // namespace
}  // namespace quorvel::server
