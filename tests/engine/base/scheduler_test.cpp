/*
 * Runs tasks, task groups and timers on a scheduler that is advanced by hand, so time passes only
 * inside Frames, a thirtieth of a second at a step. The fixture's routines write to `trace` as
 * they run and to `ends` as their locals are destroyed. The tests then compare these strings,
 * which shows the order of events as well as their number.
 */
#include "engine/base/scheduler.h"

#include <gtest/gtest.h>

#include "engine/base/engine_log.h"
#include "engine/base/timers.h"

namespace quorvel {
namespace {

class Tasks : public testing::Test {
 protected:
  struct Farewell {
    std::string& trace;
    const char* word;
    ~Farewell() { trace += word; }
  };

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scheduler.Advance(1.f / 30);
  }

  Task<> Successor() {
    trace += "new ";
    co_await NextFrame();
    trace += "new-lives ";
  }

  Task<> Child(bool wait_before, bool wait_after) {
    const Farewell farewell{ends, "child "};
    if (wait_before) co_await NextFrame();
    // This stops the group from inside one of its own routines: the caller runs on to its next
    // suspension or its end, and Parent is not resumed.
    routines.StopAll();
    // Start runs Successor up to its first wait, so "new " comes before "child-runs-on ".
    routines.Start([&] { return Successor(); });
    trace += "child-runs-on ";
    if (!wait_after) co_return;
    co_await NextFrame();
    trace += "child-resumed ";
  }

  Task<> Parent(bool wait_before, bool wait_after) {
    const Farewell farewell{ends, "parent "};
    co_await Child(wait_before, wait_after);
    trace += "parent-resumed ";
  }

  std::string trace, ends;
  Scheduler scheduler;
  TaskGroup routines;
};

TEST_F(Tasks, StopAllFromANestedRoutineSparesOnlyLaterRoutines) {
  for (const bool wait_before : {false, true}) {
    for (const bool wait_after : {false, true}) {
      trace = ends = "";
      routines.Start([&] { return Parent(wait_before, wait_after); });
      Frames(4);
      EXPECT_EQ(trace, "new child-runs-on new-lives ") << wait_before << wait_after;
      EXPECT_EQ(ends, "child parent ");
      EXPECT_TRUE(routines.Idle());
    }
  }
}

Task<int> One() { co_return 1; }

Task<int> Sum(int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += co_await One();
  co_return sum;
}

TEST_F(Tasks, FinishedTasksNeitherSuspendNorGrowTheStack) {
  Task<int> sum = Sum(1'000'000);
  ASSERT_TRUE(sum.Done());
  EXPECT_EQ(sum.Result(), 1'000'000);
}

Task<> Pause(float seconds) { co_await WaitSeconds(seconds); }

TEST_F(Tasks, ATimedWaitTakesItsFramesAndAtLeastOne) {
  // At 30 frames a second 0.1 s takes 3 frames; zero and negative waits still take one.
  for (const auto& [seconds, frames] : {std::pair{-1.f, 1}, {0.f, 1}, {0.1f, 3}, {2.f, 60}}) {
    const Task<> pause = Pause(seconds);
    Frames(frames - 1);
    EXPECT_FALSE(pause.Done()) << seconds;
    Frames(1);
    EXPECT_TRUE(pause.Done()) << seconds;
  }
}

// The completion is taken by value, so this copy must share its state with the one that the test
// sets.
Task<> Fail(Completion<std::string> reason) {
  const std::string text = co_await reason.Get();
  throw std::runtime_error(text);
}

TEST_F(Tasks, AnEscapingErrorIsLogged) {
  LogCapture log;
  const Completion<std::string> reason;
  routines.Start([&] { return Fail(reason); });
  Frames(2);
  EXPECT_TRUE(log.errors.empty());
  reason.Set("no rice");
  Frames(1);
  EXPECT_TRUE(log.Contains("no rice"));
}

TEST_F(Tasks, TimersFireRepeatAndCancelByName) {
  Timers timers;
  timers.Invoke("once", 0.1f, [&] { trace += timers.IsInvoking("once") ? "?" : "o"; });
  timers.Invoke("never", 0.1f, [&] { trace += "n"; });
  // Twelve frames are 0.4 s, enough for "o" and two beats; the third beat makes four letters and
  // cancels its own timer.
  timers.InvokeRepeating("beat", 0.2f, 0.2f, [&] {
    if ((trace += "b").size() == 4) timers.Cancel("beat");
  });
  timers.Cancel("never");
  Frames(12);
  EXPECT_EQ(trace, "obb");
  Frames(60);
  EXPECT_EQ(trace, "obbb");
}

}  // namespace
}  // namespace quorvel
