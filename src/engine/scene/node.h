#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/scheduler.h"
#include "engine/base/timers.h"
#include "engine/scene/geometry.h"
#include "engine/scene/tweens.h"

namespace quorvel {

class Painter;

// The finger or the mouse, in canvas units.
struct Pointer {
  Vec2 position;
  Vec2 delta;  // since the last drag event; for the wheel, its steps
  Vec2 pressed_at;
};

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End };

// Where a node lies. Its own space runs from (0, 0) at its bottom left corner to `size`.
struct Placement {
  Transform to_canvas;
  Vec2 size;

  Rect Local() const { return Rect::At({}, size); }
  Rect Bounds() const { return to_canvas.Bounds(Local()); }
};

// A node's `extent` when it takes the room that its content needs.
inline constexpr float kFit = -1;

// One object of a scene: a rectangle in a tree, with hooks, routines and pointer handlers. Controllers, widgets and
// pictures all derive from it and add their children in their constructors. Later children lie on top. Fields are
// simply assigned; the next frame shows them.
class Node {
 public:
  Node() = default;
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- The tree ---

  template <typename T = Node, typename... Args>
  T& Add(std::string child_name, Args&&... args) {
    return static_cast<T&>(Attach(std::move(child_name), std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Node* Parent() const { return parent_; }
  std::vector<Node*> Children() const;
  // The first descendant of that name, shown or not.
  Node* Find(std::string_view wanted);
  // Visits this node and its shown descendants, parents first.
  void ForEachActive(const std::function<void(Node&)>& visit);
  void MoveTo(Node& new_parent);
  void BringToFront() { MoveTo(*parent_); }
  void SendToBack();
  // Hides the node and stops its routines now; it is deleted at the end of the frame.
  void Destroy();
  void DestroyChildren();

  void SetActive(bool active);
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const { return enabled_; }

  std::string name;

  // --- Layout ---

  // Pins the node's own point `anchor` (such as `kTopLeft`) to the same point of its parent, `offset` away.
  Node& Place(Vec2 anchor, Vec2 offset, Vec2 new_size);
  // Stretches over the parent.
  Node& Fill(Insets margin = {});
  // Stretches along one edge of the parent; the margin on the opposite side is not used.
  Node& DockTop(float height, Insets margin = {});
  Node& DockBottom(float height, Insets margin = {});
  Node& DockLeft(float width, Insets margin = {});
  Node& DockRight(float width, Insets margin = {});
  // Inside a `Row` or `Column`: a fixed length or `kFit` along it, and optionally a fixed breadth across it.
  Node& Extent(float along, float across = 0);
  // Inside a `Row` or `Column`: a share of the room that is left.
  Node& Flex(float share);
  // Calls `lay_out(portrait)` now and whenever the orientation changes.
  Node& OnOrientation(std::function<void(bool portrait)> lay_out);

  // The corners' distances from the anchors.
  Vec2 OffsetMin() const { return position - size * pivot; }
  Vec2 OffsetMax() const { return OffsetMin() + size; }
  void SetOffsets(Vec2 min, Vec2 max);

  Placement Locate();
  Placement PlaceIn(const Placement& parent);
  Vec2 Size() { return Locate().size; }
  Rect CanvasRect() { return Locate().Bounds(); }
  Vec2 ToLocal(Vec2 canvas_point) { return Locate().to_canvas.Inverse().Apply(canvas_point); }
  Vec2 ToCanvas(Vec2 local_point) { return Locate().to_canvas.Apply(local_point); }

  virtual float PreferredWidth() { return size.x; }
  virtual float PreferredHeight(float /*width*/) { return size.y; }
  // Sets the children's rectangles; called whenever they are about to be used.
  virtual void Arrange(Vec2 /*own_size*/) {}

  Vec2 anchor_min = kCentre, anchor_max = kCentre, pivot = kCentre;
  Vec2 position;  // of the pivot, from the anchors
  Vec2 size;      // beyond the box between the anchors
  Vec2 nudge;     // added to the position, also where a layout sets that
  Vec2 scale{1, 1};
  float rotation = 0;                          // degrees, anticlockwise
  bool fit_width = false, fit_height = false;  // take the preferred size in place of `size`
  float extent = 0, cross_extent = 0, flex = 1;

  // --- Looks, which the children inherit ---

  virtual void Draw(Painter& /*painter*/, Vec2 /*own_size*/) {}

  float alpha = 1;
  bool grey = false;
  bool clip = false;

  // --- Input ---
  // The topmost node that has a handler or `blocks_input` is hit, and each event goes to the nearest handler from
  // there upward. A drag cancels the click.

  bool TakesPointer() const;
  // Whether neither it nor an ancestor has been made inert.
  bool Usable() const { return interactable && (!parent_ || parent_->Usable()); }
  // The topmost node at a canvas point, from this one downward.
  Node* HitTest(Vec2 canvas_point, const Placement& placement);

  std::function<void()> on_click;
  std::function<void(const Pointer&)> on_press, on_release, on_drag_begin, on_drag, on_drag_end, on_wheel;
  bool blocks_input = false;
  bool interactable = true;
  // On a node that drags: how far a press may wander before it drags, and a press that wanders less is a tap on
  // what it pressed, wherever it is let go. Without it a drag begins sooner and a tap must end where it began.
  float tap_slop = 0;

  // For the node that has the keyboard focus.
  virtual void OnText(std::string_view /*text*/, bool /*composing*/) {}
  virtual void OnKey(Key /*key*/) {}
  virtual void OnFocusChanged(bool /*focused*/) {}

  // --- Time; hiding a node stops none of these ---

  // `StartRoutine([&] { return March(army); })`: the lambda only calls the coroutine.
  TaskHandle StartRoutine(const std::function<Task<>()>& start) { return routines_.Start(start); }
  void StopAllRoutines() { routines_.StopAll(); }

  Timers timers;
  Tweens tweens;

 protected:
  // When first shown in a running scene. A scene that loads runs all its wakes, then all its starts.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Only for a node that woke; its routines have ended and the rest of the tree still stands.
  virtual void OnDestroy() {}

 private:
  friend class Stage;
  friend class Painter;
  template <typename T>
  friend class WeakNode;

  Node& Attach(std::string child_name, std::unique_ptr<Node> child);
  std::unique_ptr<Node> Detach();
  void RefreshEnabled();
  void Call(void (Node::*hook)());
  void ForEach(const std::function<void(Node&)>& visit);
  void RunStarts();
  void RunUpdates();
  void EndLife();

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::function<void(bool)>> orientation_layouts_;
  TaskGroup routines_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>();
  bool active_ = true, enabled_ = false, running_root_ = false;
  bool woken_ = false, started_ = false, doomed_ = false;
};

// A pointer to a node that becomes null when the node is deleted.
template <typename T = Node>
class WeakNode {
 public:
  WeakNode(T* node = nullptr) : node_(node) {
    if (node) alive_ = static_cast<Node*>(node)->alive_;
  }
  T* get() const { return alive_.expired() ? nullptr : node_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* node_;
  std::weak_ptr<bool> alive_;
};

}  // namespace quorvel
