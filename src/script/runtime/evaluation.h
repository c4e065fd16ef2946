#pragma once

#include "engine/base/task.h"
#include "script/frontend/syntax_tree.h"
#include "script/runtime/value.h"

namespace quorvel::script {

class ScriptContext;

// Every evaluator serves both forms. Only the awaiting form runs a host function's awaitable body, which is the one
// place where a script can wait; so a blocking evaluation has always finished when it returns.
enum class Form : bool { Blocking, Awaiting };

// What an error costs for every frame of the awaiting form that it is thrown anew from.
inline constexpr int kStepsPerRethrow = 400;

// What frames of the awaiting form that a call, a `new` or a loop goes without would have charged for an error that
// left them, so that such an error costs the steps that it cost.
inline void ChargeFramesLeft(int frames = 1) { Meter::steps += frames * kStepsPerRethrow; }

// A value that is either there already or comes from a task. Await it, or `Finish` it in the blocking form.
// Unlike a plain task it goes on in a stopped routine, which runs to its next real wait.
class [[nodiscard]] Evaluation {
 public:
  Evaluation(Value value) : value_(std::move(value)) {}
  Evaluation(Task<Value> task) : task_(std::move(task)) {}

  // Most evaluations hold their value, which every evaluator takes without a call.
  [[gnu::always_inline]] Value Finish() {
    if (!task_.Valid()) return std::move(value_);
    return FinishTask();
  }

  // Whether it has finished, so that `Finish` need not wait.
  bool Ready() const noexcept { return !task_.Valid() || task_.Done(); }
  bool await_ready() const noexcept { return Ready(); }
  void await_suspend(std::coroutine_handle<> parent) const noexcept { task_.await_suspend(parent); }
  Value await_resume() { return Finish(); }

 private:
  [[gnu::noinline]] Value FinishTask() {
    // An error is thrown anew in every frame that it leaves, so it is charged for in each.
    Meter::steps += kStepsPerRethrow;
    Value result = task_.Result();
    Meter::steps -= kStepsPerRethrow;
    return result;
  }

  Value value_;
  Task<Value> task_;
};

// Evaluates `body`, an evaluator of the awaiting form that has no frame of its own unless a part of it waits: an error
// that leaves it is charged for the frame that it would have had throughout (`ChargeFramesLeft`).
template <typename Body>
[[gnu::always_inline]] inline Evaluation ChargedAsFramed(Body&& body) {
  try {
    return body();
  } catch (...) {
    ChargeFramesLeft();
    throw;
  }
}

// The value of an evaluation that cannot wait, or that is to be finished without waiting.
inline Value Finished(Value value) { return value; }
inline Value Finished(Evaluation evaluation) { return evaluation.Finish(); }

// Goes on with `then` once `first` has its value: at once when it has one, and in a coroutine only when it must wait.
// `then` takes a value and gives a value or an evaluation; what it captures lives until it has run.
// The frame holds the lambda that an evaluator passes; both belong to this program alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif
template <typename Continuation>
Task<Value> AwaitThen(Evaluation first, Continuation then) {
  Value value = co_await std::move(first);
  co_return co_await Evaluation(then(std::move(value)));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
template <typename Continuation>
Evaluation Then(Evaluation first, Continuation then) {
  if (first.Ready()) return then(first.Finish());
  return AwaitThen(std::move(first), std::move(then));
}
template <typename Continuation>
auto Then(Value first, Continuation then) {
  return then(std::move(first));
}

// Evaluates a node to a value or a signal. The caller keeps the tree and the context alive until it has ended.
Evaluation ParseNode(const Node& node, ScriptContext& context, Form form);

}  // namespace quorvel::script
