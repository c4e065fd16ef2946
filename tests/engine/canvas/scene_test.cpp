/*
 * Checks the life of scenes and nodes: waking, starting, destruction, covers, loads, tweens and
 * orientation. Nodes and callbacks append to one `trace`, so the tests can compare the order of
 * events across nodes, tasks and timers. Loads asked for with LoadScene need frames to finish,
 * whereas LoadSceneNow takes effect at once.
 */
#include <gtest/gtest.h>

#include "drivers/stage/stage_driver.h"
#include "engine/base/engine_log.h"
#include "engine/canvas/controls.h"

namespace quorvel {
namespace {

class Witness : public Node {
 public:
  explicit Witness(std::string& trace) : trace_(trace) {}

 private:
  void Awake() override { trace_ += "wake:" + name + " "; }
  void Start() override { trace_ += "start:" + name + " "; }
  void OnDestroy() override { trace_ += "destroy:" + name + " "; }

  std::string& trace_;
};

class Scenes : public testing::Test {
 protected:
  Scenes() {
    stage.RegisterScene("empty", [](Node&) {});
    stage.RegisterScene("witnesses", [this](Node& canvas) {
      // The third node is switched off right after it is added, before it has woken, so its Awake
      // waits until it is shown.
      for (const char* name : {"a", "b", "hidden"}) canvas.Add<Witness>(name, trace).SetActive(name[0] != 'h');
    });
  }

  Task<> AwaitClosing(Node& dialog) {
    // A shared pointer calls its deleter even when it holds null, so this runs however the
    // coroutine ends. It reads the dialog's name, so the node must still exist when the task is
    // cancelled.
    const std::shared_ptr<void> farewell(nullptr, [&](void*) { trace += "cancelled:" + dialog.name + " "; });
    while (dialog.ActiveSelf()) co_await NextFrame();
    trace += "resumed ";
  }

  std::string trace;
  Stage stage;
  StageDriver game{stage};
};

TEST_F(Scenes, AllWakeBeforeAnyStartsAndAHiddenNodeWakesWhenShown) {
  stage.LoadSceneNow("witnesses");
  EXPECT_EQ(std::exchange(trace, ""), "wake:a wake:b start:a start:b ");
  stage.Canvas().Find("hidden")->SetActive(true);
  const WeakNode<> doomed = stage.Canvas().Find("a");
  // Destroy only marks the node: the weak reference holds until the next frame.
  doomed->Destroy();
  EXPECT_TRUE(doomed);
  game.Frames();
  EXPECT_FALSE(doomed);
  EXPECT_EQ(trace, "wake:hidden start:hidden destroy:a ");
}

TEST_F(Scenes, UnloadingCancelsWaitingTasksBeforeTheirNodesGo) {
  stage.Persistent().Add<Witness>("service", trace);
  stage.LoadSceneNow("witnesses");
  Node& dialog = *stage.Canvas().Find("a");
  StartAsync([&] { return AwaitClosing(dialog); });
  // This must not stop the task, which was started outside the node; otherwise its "cancelled"
  // would be cleared from the trace below.
  dialog.StopAllRoutines();
  dialog.timers.Invoke("late", 1, [&] { trace += "late "; });
  trace.clear();
  stage.LoadScene("empty");
  game.UntilScene("empty").Seconds(2);
  // The timer goes with its node, and the persistent service is not destroyed.
  EXPECT_EQ(trace, "cancelled:a destroy:a destroy:b ");
}

TEST_F(Scenes, ACoverSwallowsInputAndASecondLoadAndReportsItsPhases) {
  stage.Canvas().Add("button").Fill().on_click = [&] { trace += "tapped "; };
  stage.Cover(CoverStyle::Blinds, [&](CoverPhase phase) { trace += phase == CoverPhase::Hold ? "hold " : "in "; });
  game.TapAt({10, 10});
  EXPECT_EQ(trace, "hold in ");

  stage.LoadScene("empty");
  // With one load under way, a second is ignored.
  stage.LoadScene("witnesses");
  game.Seconds(3);
  EXPECT_EQ(game.Scene(), "empty");
}

// A quick double tap on a button that starts a game must not start it twice.
TEST_F(Scenes, ATapThatLoadsASceneSwallowsTheTapsQueuedBehindIt) {
  stage.LoadSceneNow("empty");
  stage.Canvas().Add("button").Fill().on_click = [&] {
    trace += "tapped ";
    stage.LoadScene("witnesses");
  };
  for (int tap = 0; tap < 2; ++tap) {
    stage.input().Post({InputEvent::Kind::Press, {10, 10}});
    stage.input().Post({InputEvent::Kind::Release, {10, 10}});
  }
  // Both taps are already queued when this frame starts, and the load asked for by the first
  // discards the second.
  game.Frames();
  EXPECT_EQ(trace, "tapped ");
}

TEST_F(Scenes, TweensRunByTimeOrSpeedAndCanBeStopped) {
  Node& node = stage.Canvas().Add("army");
  // The distance is 50, so at 50 a second the move takes one second and is at x 15 halfway.
  node.tweens.MoveAtSpeed(node.position, {30, 40}, 50, {Ease::Linear, false, [&] { trace += "arrived"; }});
  game.Seconds(0.5f);
  EXPECT_NEAR(node.position.x, 15, 0.01);
  game.Seconds(0.5f);
  EXPECT_EQ(node.position, (Vec2{30, 40}));

  node.tweens.Move(node.position, {130, 40}, 1, {Ease::OutExponential, true, nullptr});
  game.Seconds(1.1f);
  // The tween repeats: 0.1 s into its second run the exponential ease has covered half of the 100,
  // so x is 30 + 50.
  EXPECT_NEAR(node.position.x, 80, 0.1);
  node.tweens.StopAll();
  game.Seconds(1);
  EXPECT_NEAR(node.position.x, 80, 0.1);
  EXPECT_EQ(trace, "arrived");
}

TEST_F(Scenes, TheCanvasKeepsItsOrientationWhateverTheWindowsShape) {
  EXPECT_EQ(stage.Canvas().Size(), (Vec2{256, 455}));
  stage.SetWindowSize({1600, 600});
  EXPECT_TRUE(stage.Portrait());
  EXPECT_EQ(stage.Screen(), (Rect{600, 0, 400, 600}));
  EXPECT_EQ(stage.Canvas().Size(), (Vec2{256, 384}));

  // The callback is called at once with the current orientation, hence the "P" before the change.
  stage.Canvas().OnOrientation([&](bool portrait) { trace += portrait ? "P" : "L"; });
  stage.SetPortrait(false);
  EXPECT_EQ(stage.Canvas().Size(), (Vec2{504, 384}));
  EXPECT_EQ(trace, "PL");
}

}  // namespace
}  // namespace quorvel
