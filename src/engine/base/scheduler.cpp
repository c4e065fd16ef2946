/*
 * Drives timers and coroutine tasks frame by frame. Advance moves the clock, steps the tickers and
 * then resumes the waits that are over; a Wait registers itself with the current scheduler when
 * its coroutine suspends. Each started task is a strand, owned by the scheduler and referred to
 * weakly by groups and handles. Stopping merely marks a strand, and its frames are destroyed only
 * while none of its code is running.
 */
#include "engine/base/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/base/engine_log.h"

namespace quorvel {

struct detail::Strand : StrandState {
  Task<> root;
  bool running = false;

  bool Ended() const { return stopped || root.Done(); }
};

namespace {

// Keeps a wait of a whole number of frames from taking one more through rounding.
constexpr double kTimeTolerance = 1e-4;

thread_local Scheduler* current_scheduler = nullptr;

// Makes a strand the current one while its code runs.
class RunningStrand {
 public:
  // Strands nest when a task starts another: the outer one keeps its running mark and becomes
  // current again afterwards.
  explicit RunningStrand(detail::StrandState* strand) : outer_(std::exchange(detail::current_strand, strand)) {
    SetRunning(true);
  }
  ~RunningStrand() {
    SetRunning(false);
    detail::current_strand = outer_;
  }

 private:
  static void SetRunning(bool running) {
    if (detail::current_strand) static_cast<detail::Strand*>(detail::current_strand)->running = running;
  }

  detail::StrandState* outer_;
};

void DestroyFrames(detail::Strand& strand) {
  strand.stopped = true;
  // Moving the root to a local destroys the frames when this function ends, even if something
  // still holds the strand. The emptied root is what lets the scheduler drop it.
  Task<> root = std::move(strand.root);
  if (root.Done()) LogErrorsOf("task", [&] { root.Result(); });
}

}  // namespace

// Schedulers nest per thread, and each restores its predecessor, so they must end in reverse
// order.
Scheduler::Scheduler() : previous_(std::exchange(current_scheduler, this)) {}

Scheduler::~Scheduler() {
  for (const auto& strand : strands_) strand->stopped = true;
  DestroyEndedStrands();
  for (Wait* wait : waits_) {
    // A Wait that outlives the scheduler must not reach back into its list from its destructor.
    if (wait) wait->scheduler_ = nullptr;
  }
  current_scheduler = previous_;
}

Scheduler& Scheduler::Current() {
  assert(current_scheduler && "waiting needs a Scheduler");
  return *current_scheduler;
}

bool Scheduler::Reached(double time) const { return now_ + kTimeTolerance >= time; }

void Scheduler::Advance(float seconds) {
  BeginFrame(seconds);
  RunTickers();
  RunTasks();
}

void Scheduler::BeginFrame(float seconds) {
  delta_ = seconds;
  now_ += seconds;
  ++frame_;
}

std::shared_ptr<Ticker> Scheduler::AddTicker(std::function<void(Ticker&, float)> step) {
  auto ticker = std::make_shared<Ticker>();
  ticker->step = std::move(step);
  tickers_.push_back(ticker);
  return ticker;
}

void Scheduler::RunTickers() {
  // The count is fixed beforehand, so tickers added by a step begin next frame. Indexing survives
  // the vector's reallocation.
  for (std::size_t i = 0, count = tickers_.size(); i < count; ++i) {
    // The lock keeps the ticker alive during its step even if its owner lets go of it.
    const auto ticker = tickers_[i].lock();
    if (ticker && !ticker->finished) LogErrorsOf("timer", [&] { ticker->step(*ticker, delta_); });
  }
  std::erase_if(tickers_, [](const auto& weak) {
    const auto ticker = weak.lock();
    return !ticker || ticker->finished;
  });
}

void Scheduler::RunTasks() {
  for (std::size_t i = 0, count = waits_.size(); i < count; ++i) {
    Wait* wait = waits_[i];
    if (!wait || !wait->Over()) continue;
    // The wait is unregistered before its coroutine resumes, since resuming may destroy it. The
    // slot is cleared rather than erased, so the other waits' slot_ values stay right.
    waits_[i] = nullptr;
    wait->scheduler_ = nullptr;
    const RunningStrand running(wait->strand_);
    wait->waiter_.resume();
  }
  // This must precede the compaction: destroying frames destroys their waits, which clear their
  // slots by the old numbers.
  DestroyEndedStrands();
  std::erase(waits_, nullptr);
  for (std::size_t i = 0; i < waits_.size(); ++i) waits_[i]->slot_ = i;
}

void Scheduler::DestroyEndedStrands() {
  // By index, since a destructor in a frame may start another task.
  for (std::size_t i = 0; i < strands_.size(); ++i) {
    detail::Strand& strand = *strands_[i];
    if (strand.Ended() && !strand.running) DestroyFrames(strand);
  }
  std::erase_if(strands_, [](const auto& strand) { return !strand->running && !strand->root.Valid(); });
}

Wait::~Wait() {
  if (scheduler_) scheduler_->waits_[slot_] = nullptr;
}

void Wait::await_suspend(std::coroutine_handle<> waiter) {
  scheduler_ = &Scheduler::Current();
  waiter_ = waiter;
  strand_ = detail::current_strand;
  started_at_ = scheduler_->Now();
  started_in_frame_ = scheduler_->Frame();
  slot_ = scheduler_->waits_.size();
  scheduler_->waits_.push_back(this);
}

bool Wait::Over() const {
  // A stopped strand is never resumed, and even a wait of zero seconds lasts until a later frame.
  if ((strand_ && strand_->stopped) || scheduler_->Frame() == started_in_frame_) return false;
  // A condition, when present, replaces the time limit.
  return condition_ ? condition_() : scheduler_->Reached(started_at_ + seconds_);
}

bool TaskHandle::Running() const {
  const auto strand = strand_.lock();
  return strand && !strand->Ended();
}

void TaskHandle::Stop() {
  // The frames stay until RunTasks next cleans up, so a task may stop itself.
  if (const auto strand = strand_.lock()) strand->stopped = true;
}

TaskHandle TaskGroup::Start(const std::function<Task<>()>& start) {
  std::erase_if(strands_, [](const auto& strand) { return strand.expired(); });
  const auto strand = std::make_shared<detail::Strand>();
  // Listed before `start` is called, so the task's own code can already stop it through the group.
  strands_.push_back(strand);
  Scheduler::Current().strands_.push_back(strand);
  const RunningStrand running(strand.get());
  LogErrorsOf("task", [&] { strand->root = start(); });
  return TaskHandle(strand);
}

void TaskGroup::StopAll() {
  for (const auto& strand : strands_) TaskHandle(strand).Stop();
}

void TaskGroup::Cancel() {
  StopAll();
  // The list is taken out first, so a destructor that starts a task in this group does not disturb
  // the loop. A strand cancelling its own group is running, so it is only marked here and
  // destroyed later.
  for (const auto& weak : std::exchange(strands_, {})) {
    if (const auto strand = weak.lock(); strand && !strand->running) DestroyFrames(*strand);
  }
}

bool TaskGroup::Idle() const {
  return std::ranges::none_of(strands_, [](const auto& strand) { return TaskHandle(strand).Running(); });
}

}  // namespace quorvel
