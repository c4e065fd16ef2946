/*
 * Runs the frames of a scene, swaps scenes behind a cover and fits the canvas into the window.
 * Step takes input, starts, updates and tasks in a fixed order, then deletes destroyed nodes and
 * moves the cover. LoadScene and Cover only queue requests; StepCover works on the front one and
 * switches scenes when the cover is full. Scene nodes live under a canvas node that is replaced on
 * each load, while the persistent node beside it stays.
 */
#include "engine/scene/stage.h"

#include <cassert>

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr float kCoverSeconds = 0.3f;
constexpr float kLongestScreenAspect = 2.25f;

Stage* current_stage = nullptr;

}  // namespace

Stage::Stage()
    : previous_(std::exchange(current_stage, this)),
      persistent_(&root_.Add("Persistent").Fill()),
      canvas_(&root_.Add("Canvas").Fill()) {
  root_.running_root_ = true;
  root_.RefreshEnabled();
  SetWindowSize(UsualWindowSize(portrait_));
}

// Hooks and destructors still find this stage through Current(), which goes back to the previous
// one last. Nested stages must therefore end in reverse order.
Stage::~Stage() {
  UnloadScene();
  root_.EndLife();
  root_.children_.clear();
  current_stage = previous_;
}

Stage& Stage::Current() {
  assert(current_stage && "scenes need a Stage");
  return *current_stage;
}

void Stage::Step(float seconds) {
  scheduler_.BeginFrame(seconds);
  input_.Dispatch(root_, [this] { return Covering(); });
  scheduler_.RunTickers();
  root_.RunStarts();
  root_.RunUpdates();
  scheduler_.RunTasks();
  // Deletion waits until hooks and tasks are done, so plain node pointers taken during the frame
  // survive a Destroy.
  DeleteDoomedNodes();
  if (Covering()) StepCover(seconds);
}

void Stage::DeleteDoomedNodes() {
  // Nodes destroyed by an OnDestroy hook land in the fresh list and go in the next frame.
  for (const WeakNode<>& node : std::exchange(doomed_, {})) {
    if (!node) continue;  // it went with its parent
    node->EndLife();
    node->Detach();
  }
}

void Stage::LoadScene(std::string name, CoverStyle style) {
  const auto is_pending_load = [](const CoverRequest& cover) { return !cover.scene.empty() && !cover.uncovering; };
  if (std::ranges::any_of(covers_, is_pending_load)) return;
  if (!scenes_.contains(name)) return LogError("no such scene: " + name);
  covers_.push_back({style, std::move(name), nullptr});
}

void Stage::Cover(CoverStyle style, std::function<void(CoverPhase)> report) {
  covers_.push_back({style, {}, std::move(report)});
}

void Stage::StepCover(float seconds) {
  // A copy, since a report may queue another cover and UnloadScene clears the reports in the
  // queue.
  const CoverRequest cover = covers_.front();
  const auto report = [&](CoverPhase phase) {
    if (cover.report) LogErrorsOf("cover", [&] { cover.report(phase); });
  };
  // A frame of 0.15 seconds moves the cover by half; one of 0.3 or more closes or opens it in a
  // single step.
  cover_amount_ = std::clamp(cover_amount_ + (cover.uncovering ? -seconds : seconds) / kCoverSeconds, 0.f, 1.f);
  if (cover.uncovering && cover_amount_ == 0) {
    covers_.erase(covers_.begin());
    report(CoverPhase::In);
  } else if (!cover.uncovering && cover_amount_ == 1) {
    // Set before loading, so the new scene may itself call LoadScene without being turned away as
    // a duplicate.
    covers_.front().uncovering = true;
    if (!cover.scene.empty()) LoadSceneNow(cover.scene);
    report(CoverPhase::Hold);
  }
}

void Stage::UnloadScene() {
  // Listeners hear of the unloading while the scene's nodes still stand.
  scene_unloading.Raise();
  scene_tasks_.Cancel();
  canvas_->EndLife();
  canvas_->Detach();
  // Queued covers still play, but no longer report to a scene that is gone.
  for (CoverRequest& cover : covers_) cover.report = nullptr;
}

void Stage::LoadSceneNow(const std::string& name) {
  const auto scene = scenes_.find(name);
  if (scene == scenes_.end()) return LogError("no such scene: " + name);
  UnloadScene();
  scene_name_ = name;
  canvas_ = &root_.Add("Canvas").Fill();
  canvas_->SetActive(false);  // nothing wakes until the whole scene is built
  LogErrorsOf("scene " + name, [&] { scene->second(*canvas_); });
  canvas_->SetActive(true);
  scene_loaded.Raise();
  // Starts run while the cover is still full, after every wake and before the Hold phase; updates
  // follow in the next Step.
  root_.RunStarts();
}

Node* Stage::Instantiate(const std::string& path, Node& parent) {
  const auto found = templates_.find(path);
  if (found != templates_.end()) return &found->second(parent);
  LogError("no such template: " + path);
  return nullptr;
}

void Stage::SetPortrait(bool portrait) {
  if (std::exchange(portrait_, portrait) == portrait) return;
  match_ = portrait ? 0 : 1;
  SetWindowSize(UsualWindowSize(portrait));
  // Comes after the canvas has its new size, and reaches hidden nodes too, so they are laid out
  // correctly when shown.
  root_.ForEach([&](Node& node) {
    for (const auto& lay_out : node.orientation_layouts_) lay_out(portrait);
  });
}

void Stage::SetMatch(float match) {
  match_ = match;
  FitCanvas();
}

void Stage::SetWindowSize(Vec2 pixels) {
  // At least one pixel each way keeps the divisions in FitCanvas away from zero.
  window_size_ = {std::max(pixels.x, 1.f), std::max(pixels.y, 1.f)};
  FitCanvas();
}

void Stage::FitCanvas() {
  const Vec2 reference = ReferenceSize();
  const float usual = reference.x / reference.y;
  const float aspect = std::clamp(window_size_.x / window_size_.y, portrait_ ? 1 / kLongestScreenAspect : usual,
                                  portrait_ ? usual : kLongestScreenAspect);
  // Cuts the side that is too long and centres the rest. In landscape, 3000 by 1000 is held to an
  // aspect of 2.25: the screen is 2250 by 1000, with 375 pixels free on either side.
  const Vec2 size{std::min(window_size_.x, std::ceil(window_size_.y * aspect)),
                  std::min(window_size_.y, std::ceil(window_size_.x / aspect))};
  screen_ = {std::floor((window_size_.x - size.x) / 2), std::floor((window_size_.y - size.y) / 2), size.x, size.y};
  // Match 0 fits the reference width, 1 the height, and values between blend by powers: ratios 2
  // and 8 at 0.5 give 4.
  pixels_per_unit_ = std::pow(size.x / reference.x, 1 - match_) * std::pow(size.y / reference.y, match_);
  root_.Place(kBottomLeft, {}, size / pixels_per_unit_);
}

Transform Stage::CanvasToWindow() const {
  // Window y grows downward, so the y axis is flipped and canvas (0, 0) lands on the screen's
  // largest y, its lower edge.
  return {{pixels_per_unit_, 0}, {0, -pixels_per_unit_}, {screen_.x, screen_.Top()}};
}

}  // namespace quorvel
