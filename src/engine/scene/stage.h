#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/event.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"

namespace quorvel {

enum class CoverStyle { Fade, Blinds };
enum class CoverPhase { In, Out, Hold };

inline constexpr Vec2 kPortraitReference{256, 384}, kLandscapeReference{504, 384};

// The running scene with its clock, its input and its canvas. It needs no window.
class Stage {
 public:
  using SceneBuilder = std::function<void(Node& canvas)>;
  using TemplateBuilder = std::function<Node&(Node& parent)>;

  Stage();
  ~Stage();
  static Stage& Current();

  // One frame without its drawing: input, timers and tweens, hooks, tasks, then loads and destruction.
  void Step(float seconds);

  // --- Scenes ---

  void RegisterScene(std::string name, SceneBuilder build) { scenes_[std::move(name)] = std::move(build); }
  // Covers the screen, loads and uncovers. A request made before the scene has changed is dropped.
  void LoadScene(std::string name, CoverStyle style = CoverStyle::Fade);
  // For the first scene and for tests: never from a hook, a handler or a task.
  void LoadSceneNow(const std::string& name);
  // Covers and uncovers without a load, reporting `Hold` while covered and `In` once the screen is back.
  void Cover(CoverStyle style, std::function<void(CoverPhase)> report);
  bool Covering() const { return !covers_.empty(); }
  CoverStyle CurrentCoverStyle() const { return covers_.front().style; }
  float CoverAmount() const { return cover_amount_; }

  const std::string& SceneName() const { return scene_name_; }
  Node& Canvas() { return *canvas_; }
  // The parent of the objects that survive loads; it lies under the canvas.
  Node& Persistent() { return *persistent_; }
  // Both of the above.
  Node& Root() { return root_; }

  // An asynchronous method: it ignores every stop-all and ends with the scene.
  TaskHandle StartAsync(const std::function<Task<>()>& start) { return scene_tasks_.Start(start); }

  void RegisterTemplate(std::string path, TemplateBuilder build) { templates_[std::move(path)] = std::move(build); }
  // Logs an unknown path and gives null.
  Node* Instantiate(const std::string& path, Node& parent);

  // After a scene's wakes and before its starts.
  Event<> scene_loaded;
  // Before a scene's tasks are cancelled and its nodes destroyed.
  Event<> scene_unloading;
  // The application gained (true) or lost the focus.
  Event<bool> focus_changed;

  // --- The screen ---

  bool Portrait() const { return portrait_; }
  // Reshapes the screen, sets the orientation's usual match and runs the nodes' orientation layouts.
  void SetPortrait(bool portrait);
  Vec2 ReferenceSize() const { return portrait_ ? kPortraitReference : kLandscapeReference; }
  // 0 scales the canvas by the screen's width, 1 by its height.
  void SetMatch(float match);
  float Match() const { return match_; }
  void SetWindowSize(Vec2 pixels);
  Vec2 WindowSize() const { return window_size_; }
  // The part of the window that shows the canvas, in pixels: all of it unless its shape suits no phone.
  const Rect& Screen() const { return screen_; }
  float PixelsPerUnit() const { return pixels_per_unit_; }
  // Window pixels count from the top left.
  Transform CanvasToWindow() const;

  Input& input() { return input_; }
  Scheduler& clock() { return scheduler_; }

  void RequestQuit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }

  int target_frame_rate = 30;

 private:
  friend class Node;

  struct CoverRequest {
    CoverStyle style;
    std::string scene;
    std::function<void(CoverPhase)> report;
    bool uncovering = false;
  };

  void UnloadScene();
  void StepCover(float seconds);
  void DeleteDoomedNodes();
  void FitCanvas();

  Scheduler scheduler_;
  Stage* previous_;
  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, TemplateBuilder> templates_;
  std::vector<WeakNode<>> doomed_;
  Node root_;
  Node* persistent_;
  Node* canvas_;
  TaskGroup scene_tasks_;
  std::string scene_name_;
  Input input_;
  std::vector<CoverRequest> covers_;  // the first is running
  float cover_amount_ = 0;
  bool portrait_ = true;
  float match_ = 0;
  Vec2 window_size_;
  Rect screen_;
  float pixels_per_unit_ = 1;
  bool quit_requested_ = false;
};

// The window that suits an orientation on a large enough display.
constexpr Vec2 UsualWindowSize(bool portrait) { return portrait ? Vec2{512, 910} : Vec2{1008, 768}; }

inline TaskHandle StartAsync(const std::function<Task<>()>& start) { return Stage::Current().StartAsync(start); }

}  // namespace quorvel
