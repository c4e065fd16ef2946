/*
 * Runs script callbacks once their time has come on the scheduler's clock. `AsyncCall` stores a
 * timer in the current scene and starts a watch task if none is running; this scans the timers
 * once a frame and starts a task of its own for each that is due. When the watch ends, because no
 * timers are left or it was cancelled, that scene is no longer current and the next timer makes a
 * new one.
 */
#include "script/runtime/timer_host.h"

#include <map>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "script/runtime/conversions.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

// Counts the pending timers and the callbacks that are waiting.
constexpr std::size_t kMaxTimers = 1000;
constexpr int kStepsPerTimer = 500;
constexpr double kMillisecondsPerSecond = 1000;

struct TimerCallback {
  // Counts from now, not from the time that was due: an interval of 100 ms noticed at 116 is due
  // again at 216.
  void Arm() { next_timeout = Scheduler::Current().Now() + time / kMillisecondsPerSecond; }

  bool forever;
  int time;
  Value callback;
  OptionalArguments args;
  double next_timeout = 0;
};

Task<Value> RunCallback(ScriptRunningMachine& srm, const TimerCallback& timer) {
  if (timer.callback.As<FunctionObject>()) {
    return srm.InvokeAbstractFunctionAsync(&srm.GlobalObject(), timer.callback, timer.args);
  }
  return srm.CalcExpressionAsync(ToText(timer.callback).Utf8(), srm.CreateContext(), /*ignore_errors=*/true);
}

}  // namespace

// The timers that were set while one scene was showing.
struct QelTimerHost::Scene {
  static Task<> Watch(std::shared_ptr<Scene> scene) {
    while (!scene->timers.empty()) {
      co_await NextFrame();
      // The timers may have been cleared during the wait, and `Scan` reads the last one, which an
      // empty map lacks.
      if (!scene->timers.empty()) Scan(scene);
    }
  }

  // The callbacks of one frame share a budget, and a timer that one of them sets waits for the next frame.
  static void Scan(const std::shared_ptr<Scene>& scene) {
    const Budget::Entry entry(scene->srm.Limits);
    auto& timers = scene->timers;
    // Ids only grow, so those above this one were set by this scan's callbacks.
    const std::int64_t last = timers.rbegin()->first;
    for (auto next = timers.begin(); next != timers.end() && next->first <= last && scene->watch.Running();) {
      const std::int64_t id = next->first;
      if (Scheduler::Current().Reached(next->second.next_timeout) && scene->waiting_callbacks < kMaxTimers) {
        // A copy, because the entry goes before a one-shot callback starts, and a callback may
        // cancel its own interval.
        const TimerCallback timer = next->second;
        next->second.Arm();
        if (!timer.forever) timers.erase(next);
        scene->srm.Timers.StartInScene([&] { return OnTimeout(scene, timer); });
      }
      // Searches by id, since the callback may have erased any entry, this one included.
      next = timers.upper_bound(id);
    }
  }

  static Task<> OnTimeout(std::shared_ptr<Scene> scene, TimerCallback timer) {
    const std::weak_ptr<const void> machine = scene->srm.Life();
    ++scene->waiting_callbacks;
    try {
      co_await RunCallback(scene->srm, timer);
    } catch (const ScriptAbortedException& error) {
      // The callback may have ended the machine, and `srm` would then refer to nothing.
      if (machine.expired()) co_return;
      // Otherwise the runaway script would be started again in every frame.
      scene->srm.Timers.Clear();
      LogError("Error: " + error.GetFullErrorInfo());
    } catch (const QelScriptException& error) {
      LogError("Error: " + error.GetFullErrorInfo());
    }
    --scene->waiting_callbacks;
  }

  ScriptRunningMachine& srm;
  TaskHandle watch;
  std::map<std::int64_t, TimerCallback> timers;  // by id, which is the order in which they were set
  std::size_t waiting_callbacks = 0;
};

std::shared_ptr<QelTimerHost::Scene> QelTimerHost::CurrentScene() const {
  const std::shared_ptr<Scene> scene = scene_.lock();
  return scene && scene->watch.Running() ? scene : nullptr;
}

std::int64_t QelTimerHost::AsyncCall(Value callback, int milliseconds, bool forever, OptionalArguments args) {
  if (srm_.IsForceStop()) return 0;
  Budget::Spend(kStepsPerTimer);
  std::shared_ptr<Scene> scene = CurrentScene();
  if (!scene) scene_ = scene = std::make_shared<Scene>(Scene{srm_});
  if (scene->timers.size() >= kMaxTimers) throw QelScriptRuntimeException("Too many timers.");
  TimerCallback& timer = scene->timers[++last_id_] = {forever, milliseconds, std::move(callback), std::move(args)};
  timer.Arm();
  LogInfo(Format("id:{0},forever:{1},time:{2},next:{3:F0},now:{4:F0}", last_id_, forever, milliseconds,
                 timer.next_timeout * kMillisecondsPerSecond, Scheduler::Current().Now() * kMillisecondsPerSecond));
  // The timer is stored before this, as a watch ends at once when it finds none.
  if (!scene->watch.Running()) scene->watch = StartInScene([&] { return Scene::Watch(scene); });
  return last_id_;
}

bool QelTimerHost::CancelAsyncCall(std::int64_t id) {
  const std::shared_ptr<Scene> scene = CurrentScene();
  // False for a one-shot whose callback has started, as `Scan` has already removed it.
  return scene && scene->timers.erase(id) > 0;
}

void QelTimerHost::Clear() {
  if (const std::shared_ptr<Scene> scene = scene_.lock()) scene->timers.clear();
}

bool QelTimerHost::Idle() const {
  const std::shared_ptr<Scene> scene = CurrentScene();
  return !scene || scene->timers.empty();
}

}  // namespace quorvel::script
