/*
 * Drives script timers by hand through the scheduler and checks when callbacks run and what ends
 * them. Each call of `After` is a single frame, however long, and returns what was noted in it.
 * Errors in a callback reach no caller, so they are looked for in the captured log.
 */
#include "script/runtime/test_machine.h"

namespace quorvel::script {
namespace {

class ScriptTimers : public testing::Test {
 protected:
  std::string After(float seconds) {
    scheduler.Advance(seconds);
    return machine.TakeNotes();
  }

  LogCapture log;
  Scheduler scheduler;
  TestMachine machine;
};

TEST_F(ScriptTimers, FireInOrderOnTheFrameClock) {
  // Ids count up from 1, and a call without a delay sets no timer and gives 0. A null delay is not
  // zero: that timer is still silent at 0.4 s.
  EXPECT_EQ(
      machine.Play("out(setTimeout((a, b) => out(a, b, this == script), 500, 'x', 'y'), setTimeout('out(2)', null),"
                   "setTimeout(out, 1), setTimeout(out), clearTimeout(setTimeout('out(9)', 1)), clearTimeout(77));"),
      "1 2 3 0 true false");
  EXPECT_EQ(After(0.4f), "");
  EXPECT_EQ(After(0.7f), "x y true 2");
  EXPECT_TRUE(machine.Timers.Idle());
}

TEST_F(ScriptTimers, AnIntervalNeverCatchesUpAndSurvivesItsErrors) {
  machine.Play(
      "var n = 0, id = setInterval(function () { out(++n); if (n == 2) clearInterval(id); throw 'oops'; }, 100);");
  // Fifty periods pass in one frame, but the interval fires once.
  EXPECT_EQ(After(5), "1");
  EXPECT_TRUE(log.Contains("Error: oops"));
  EXPECT_EQ(After(0.05f), "");
  // The next period counts from the frame that fired: 0.05 + 0.06 s passes 100 ms. This call
  // clears its own interval and then throws.
  EXPECT_EQ(After(0.06f), "2");
  EXPECT_EQ(After(5), "");
}

TEST_F(ScriptTimers, ATimerSetInAScanWaitsForTheNextFrame) {
  // The new timer is already due when it is set, so firing it in the same scan would never end.
  machine.Play("function again() { out('tick'); setTimeout(again, -1); } setTimeout(again, 0);");
  EXPECT_EQ(After(0.1f), "tick");
  EXPECT_EQ(After(0.1f), "tick");
}

TEST_F(ScriptTimers, ACallbackWaitsInAContextOfItsOwn) {
  machine.Play(
      "function Hook() { var mine = 'hook'; setTimeout(function () { var mine = 'timer'; wait(); wait(); out(mine); }, "
      "0);"
      "wait(); wait(); out(mine); }");
  const Task<Value> hook = machine.InvokeFunctionIfExistedAsync("Hook");
  // Both are waiting now, but the callback began its two waits a frame after the hook, so it ends
  // a frame later.
  EXPECT_EQ(After(0.1f), "");
  EXPECT_EQ(After(0.1f), "hook");
  EXPECT_EQ(After(0.1f), "timer");
}

TEST_F(ScriptTimers, EndWithTheirSceneAndNeverReuseAnId) {
  auto scene = std::make_unique<TaskGroup>();
  // Captures the pointer by reference, so timers set later start in whichever group `scene` holds
  // then.
  machine.Timers.StartInScene = [&](const auto& start) { return scene->Start(start); };
  machine.Play("var old = setInterval('out(1)', 100);");
  // Destroying the first group ends `old`, so clearing it gives false. Its id 1 is not given out
  // again.
  scene = std::make_unique<TaskGroup>();
  EXPECT_EQ(machine.Play("out(setTimeout('out(5)', 100), clearTimeout(old));"), "2 false");
  EXPECT_EQ(After(1), "5");
}

TEST_F(ScriptTimers, EndWithTheirMachine) {
  TaskGroup scene;
  auto doomed = std::make_unique<TestMachine>();
  doomed->Timers.StartInScene = [&](const auto& start) { return scene.Start(start); };
  doomed->Play("setInterval(function () { wait(); out('late'); }, 0);");
  // The callback fires and is left waiting in a group that outlives the machine.
  After(0.1f);
  doomed.reset();
  After(0.1f);
  EXPECT_TRUE(scene.Idle());
  EXPECT_THAT(log.errors, testing::IsEmpty());
}

TEST_F(ScriptTimers, ARunawayCallbackEndsThemAll) {
  machine.Limits.steps = 100'000;
  machine.Play("function f() { setTimeout(f, 0); for (;;) {} } setInterval(f, 0); setInterval(f, 0);");
  After(0.1f);
  // Three timers exist by now, one of them set by the callback before it looped. A single error
  // shows that the second interval never ran.
  EXPECT_EQ(log.errors.size(), 1);
  EXPECT_TRUE(machine.Timers.Idle());
}

}  // namespace
}  // namespace quorvel::script
