#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/scheduler.h"
#include "script/runtime/functions.h"

namespace quorvel::script {

class ScriptRunningMachine;

// One machine's `setTimeout` and `setInterval` timers, on the frame clock. They end with their scene or their machine.
class QelTimerHost {
 public:
  explicit QelTimerHost(ScriptRunningMachine& srm) : srm_(srm) {}
  QelTimerHost(const QelTimerHost&) = delete;
  ~QelTimerHost() { Clear(); }

  // The callback is a script function, or else a text to evaluate. Ids count from 1 and are never used again;
  // a stopped machine sets no timer and gives 0.
  std::int64_t AsyncCall(Value callback, int milliseconds, bool forever, OptionalArguments args);
  bool CancelAsyncCall(std::int64_t id);
  void Clear();
  bool Idle() const;

  // Starts a task that ends with the scene that is showing, as `Stage::StartAsync` does. Until the host replaces it,
  // timers outlast scenes.
  std::function<TaskHandle(const std::function<Task<>()>&)> StartInScene = [this](const auto& start) {
    return own_tasks_.Start(start);
  };

 private:
  struct Scene;

  std::shared_ptr<Scene> CurrentScene() const;

  ScriptRunningMachine& srm_;
  TaskGroup own_tasks_;
  std::weak_ptr<Scene> scene_;  // owned by the task that scans it, so it goes when that is cancelled
  std::int64_t last_id_ = 0;
};

}  // namespace quorvel::script
