/*
 * Turns queued pointer and key events into calls on nodes. Press picks the targets for press,
 * click and drag by walking up from the hit node; Move may turn the press into a drag, which gives
 * up the click; Release ends the gesture and decides whether the click counts. Targets and focus
 * are weak pointers, so a node deleted between frames drops out.
 */
#include "engine/scene/input.h"

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr float kDragThreshold = 5;

using PointerHandler = std::function<void(const Pointer&)> Node::*;

// If the nearest node with the handler is inert, the event is dropped; it does not go on to an
// ancestor.
template <typename Handler>
Node* NearestWith(Node* node, Handler Node::*handler) {
  while (node && !(node->*handler)) node = node->Parent();
  return node && node->Usable() ? node : nullptr;
}

// Calls a copy, since a handler may replace itself.
void Send(Node* node, PointerHandler handler, const Pointer& pointer) {
  if (node && node->*handler) std::function(node->*handler)(pointer);
}

}  // namespace

Node* ClickTarget(Node* hit) { return NearestWith(hit, &Node::on_click); }

void Input::SetFocus(Node* node) {
  // The field changes before the hooks run, so Focus() already gives the new node inside
  // OnFocusChanged.
  Node* previous = std::exchange(focus_, node).get();
  if (previous == node) return;
  if (previous) previous->OnFocusChanged(false);
  if (node) node->OnFocusChanged(true);
}

void Input::Dispatch(Node& root, const std::function<bool()>& covered) {
  back_released_ = false;
  if (focus_ && !focus_->ActiveInHierarchy()) SetFocus(nullptr);
  // Taking the queue first leaves events that a handler posts for the next frame. Covered events
  // are still handled, with a null root, so a release can end its gesture.
  for (const InputEvent& event : std::exchange(queue_, {})) {
    LogErrorsOf("input", [&] { Handle(event, covered() ? nullptr : &root); });
  }
}

void Input::Handle(const InputEvent& event, Node* root) {
  using Kind = InputEvent::Kind;
  const auto hit = [&] { return root ? root->HitTest(event.position, root->Locate()) : nullptr; };
  switch (event.kind) {
    case Kind::Press:
      pointer_ = {event.position, {}, event.position};
      return Press(hit());
    case Kind::Move:
      pointer_.position = event.position;
      return Move();
    case Kind::Release:
      pointer_.position = event.position;
      return Release(hit());
    case Kind::Wheel:
      return Send(NearestWith(hit(), &Node::on_wheel), &Node::on_wheel, {event.position, event.wheel, event.position});
    case Kind::SecondFingerDown:
    case Kind::SecondFingerUp:
      two_fingers_ = event.kind == Kind::SecondFingerDown;
      if (two_fingers_) clicked_ = nullptr;
      return;
    case Kind::Key:
      // A focused node takes Back as well, so that key does not set back_released_.
      if (root && focus_) return focus_->OnKey(event.key);
      back_released_ |= root && event.key == Key::Back;
      return;
    case Kind::Text:
    case Kind::Composition:
      if (root && focus_) focus_->OnText(event.text, event.kind == Kind::Composition);
      return;
  }
}

void Input::Press(Node* hit) {
  if (down_) Release(nullptr);
  down_ = true;
  last_drag_position_ = pointer_.position;
  pressed_ = NearestWith(hit, &Node::on_press);
  clicked_ = ClickTarget(hit);
  dragged_ = NearestWith(hit, &Node::on_drag);
  // This comes before on_press, so a handler there may take the focus and keep it.
  if (clicked_.get() != focus_.get()) SetFocus(nullptr);
  Send(pressed_.get(), &Node::on_press, pointer_);
}

void Input::Move() {
  if (!dragged_ || !dragged_->ActiveInHierarchy()) return;
  if (!dragging_) {
    if ((pointer_.position - pointer_.pressed_at).Length() < std::max(kDragThreshold, dragged_->tap_slop)) return;
    dragging_ = true;
    clicked_ = nullptr;
    if (pressed_.get() != dragged_.get()) Send(std::exchange(pressed_, nullptr).get(), &Node::on_release, pointer_);
    // The drag begins at the press point, so the first on_drag covers the whole way: pressed at x
    // = 0, moved to 3 and then 8, it reports 8.
    Send(dragged_.get(), &Node::on_drag_begin, {pointer_.pressed_at, {}, pointer_.pressed_at});
  }
  pointer_.delta = pointer_.position - std::exchange(last_drag_position_, pointer_.position);
  Send(dragged_.get(), &Node::on_drag, pointer_);
}

void Input::Release(Node* hit) {
  down_ = false;
  Node* clicked = std::exchange(clicked_, nullptr).get();
  Node* dragged = std::exchange(dragged_, nullptr).get();
  Send(std::exchange(pressed_, nullptr).get(), &Node::on_release, pointer_);
  const bool tapped_within_slop = dragged && dragged->tap_slop > 0 && !dragging_;
  if (std::exchange(dragging_, false)) Send(dragged, &Node::on_drag_end, pointer_);
  // A drag has already cleared clicked_. Otherwise the release must resolve to the same click
  // target, unless the tap slop was kept.
  if (clicked && (tapped_within_slop || clicked == ClickTarget(hit))) std::function(clicked->on_click)();
}

}  // namespace quorvel
