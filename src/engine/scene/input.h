#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace quorvel {

struct InputEvent {
  enum class Kind { Press, Move, Release, Wheel, SecondFingerDown, SecondFingerUp, Key, Text, Composition };

  Kind kind;
  Vec2 position;  // canvas units
  Vec2 wheel;
  Key key = Key::Back;
  std::string text;
};

// Turns the events of a frame into the handlers and hooks of nodes.
class Input {
 public:
  void Post(InputEvent event) { queue_.push_back(std::move(event)); }

  const Pointer& CurrentPointer() const { return pointer_; }
  bool PointerDown() const { return down_; }
  // A second finger, or the right mouse button.
  bool TwoFingers() const { return two_fingers_; }
  // The back key was released in this frame.
  bool BackReleased() const { return back_released_; }

  Node* Focus() const { return focus_.get(); }
  void SetFocus(Node* node);

 private:
  friend class Stage;

  // The events are swallowed while `covered` holds, which an event itself may start, as a tap that loads a scene does.
  void Dispatch(Node& root, const std::function<bool()>& covered);
  void Handle(const InputEvent& event, Node* root);
  void Press(Node* hit);
  void Move();
  void Release(Node* hit);

  std::vector<InputEvent> queue_;
  Pointer pointer_;
  Vec2 last_drag_position_;
  WeakNode<> pressed_, clicked_, dragged_, focus_;
  bool down_ = false, dragging_ = false, two_fingers_ = false, back_released_ = false;
};

// The node that a click on `hit` reaches, if any.
Node* ClickTarget(Node* hit);

}  // namespace quorvel
