/*
 * Keeps a tree of owned nodes, runs their life hooks and works out where they lie. Attaching,
 * hiding and showing meet in RefreshEnabled, which derives a node's shown state from its parent's
 * and passes changes down. Destroy only hides and marks a node; the stage later calls EndLife and
 * detaches it. Positions are not stored: PlaceIn computes them from the parent's placement, with
 * Locate starting at the root and HitTest carrying placements downward.
 */
#include "engine/scene/node.h"

#include <numbers>

#include "engine/base/engine_log.h"
#include "engine/scene/stage.h"

namespace quorvel {

// Hooks may add children, so every walk of the tree here goes by index.

Node& Node::Attach(std::string child_name, std::unique_ptr<Node> child) {
  Node& added = *children_.emplace_back(std::move(child));
  added.name = std::move(child_name);
  added.parent_ = this;
  // The name and parent must be set by now: in a shown tree this wakes the node at once. Children
  // added in its constructor are waiting below it and wake after it.
  added.RefreshEnabled();
  return added;
}

// Needs a parent. The caller receives ownership, and dropping the result deletes the subtree. The
// shown state stays as it was, so MoveTo between two shown parents runs no hooks.
std::unique_ptr<Node> Node::Detach() {
  auto& siblings = std::exchange(parent_, nullptr)->children_;
  const auto place = std::ranges::find(siblings, this, &std::unique_ptr<Node>::get);
  std::unique_ptr<Node> self = std::move(*place);
  siblings.erase(place);
  return self;
}

std::vector<Node*> Node::Children() const {
  std::vector<Node*> living;
  for (const auto& child : children_) {
    if (!child->doomed_) living.push_back(child.get());
  }
  return living;
}

Node* Node::Find(std::string_view wanted) {
  for (Node* child : Children()) {
    if (child->name == wanted) return child;
    if (Node* found = child->Find(wanted)) return found;
  }
  return nullptr;
}

void Node::ForEach(const std::function<void(Node&)>& visit) {
  visit(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(visit);
}

void Node::ForEachActive(const std::function<void(Node&)>& visit) {
  if (!active_) return;
  visit(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachActive(visit);
}

void Node::MoveTo(Node& new_parent) { new_parent.Attach(name, Detach()); }

void Node::SendToBack() {
  auto& siblings = parent_->children_;
  const auto place = std::ranges::find(siblings, this, &std::unique_ptr<Node>::get);
  // Keeps the order of the others: a, b, this, c becomes this, a, b, c.
  std::rotate(siblings.begin(), place, place + 1);
}

void Node::Destroy() {
  if (doomed_) return;
  SetActive(false);
  // From here on SetActive(true) has no effect, so a destroyed node cannot come back before it is
  // deleted.
  doomed_ = true;
  ForEach([](Node& node) { node.StopAllRoutines(); });
  Stage::Current().doomed_.emplace_back(this);
}

void Node::DestroyChildren() {
  for (Node* child : Children()) child->Destroy();
}

void Node::EndLife() {
  // Routines across the whole subtree end before the first OnDestroy runs, so no hook meets a
  // sibling's routine half way.
  ForEach([](Node& node) { node.routines_.Cancel(); });
  ForEach([](Node& node) {
    if (node.woken_) node.Call(&Node::OnDestroy);
  });
}

void Node::SetActive(bool active) {
  active_ = active && !doomed_;
  RefreshEnabled();
}

// A node is shown when it is active and its parent is shown; the root has running_root_ in place
// of a parent. An unchanged state ends the walk, which also keeps children that a hook has just
// attached from being enabled twice.
void Node::RefreshEnabled() {
  const bool enabled = active_ && (parent_ ? parent_->enabled_ : running_root_);
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled && !std::exchange(woken_, true)) Call(&Node::Awake);
  if (enabled != enabled_) return;  // it hid itself on waking
  Call(enabled ? &Node::OnEnable : &Node::OnDisable);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshEnabled();
}

void Node::Call(void (Node::*hook)()) {
  LogErrorsOf(name, [&] { (this->*hook)(); });
}

void Node::RunStarts() {
  if (enabled_ && !std::exchange(started_, true)) Call(&Node::Start);
  // The state is tested again for each child, since a hook may hide this node in the middle of the
  // walk.
  for (std::size_t i = 0; enabled_ && i < children_.size(); ++i) children_[i]->RunStarts();
}

void Node::RunUpdates() {
  // A node first shown during the updates has not started, so its Update waits until RunStarts has
  // reached it.
  if (enabled_ && started_) Call(&Node::Update);
  for (std::size_t i = 0; enabled_ && i < children_.size(); ++i) children_[i]->RunUpdates();
}

Node& Node::Place(Vec2 anchor, Vec2 offset, Vec2 new_size) {
  anchor_min = anchor_max = pivot = anchor;
  position = offset;
  size = new_size;
  return *this;
}

void Node::SetOffsets(Vec2 min, Vec2 max) {
  size = max - min;
  // Uses the pivot, which must be set before. With a centre pivot, min (10, 10) and max (110, 60)
  // give size (100, 50) and position (60, 35).
  position = min + size * pivot;
}

namespace {

Node& Stretch(Node& node, Vec2 anchor_min, Vec2 anchor_max, Vec2 offset_min, Vec2 offset_max) {
  node.anchor_min = anchor_min;
  node.anchor_max = anchor_max;
  node.pivot = (anchor_min + anchor_max) / 2;
  node.SetOffsets(offset_min, offset_max);
  return node;
}

}  // namespace

Node& Node::Fill(Insets margin) {
  return Stretch(*this, kBottomLeft, kTopRight, {margin.left, margin.bottom}, {-margin.right, -margin.top});
}

Node& Node::DockTop(float height, Insets margin) {
  // Offsets count from the parent's top edge, so they are negative: height 40 under a top margin
  // of 10 runs from -50 to -10.
  return Stretch(*this, kTopLeft, kTopRight, {margin.left, -margin.top - height}, {-margin.right, -margin.top});
}

Node& Node::DockBottom(float height, Insets margin) {
  return Stretch(*this, kBottomLeft, kBottomRight, {margin.left, margin.bottom},
                 {-margin.right, margin.bottom + height});
}

Node& Node::DockLeft(float width, Insets margin) {
  return Stretch(*this, kBottomLeft, kTopLeft, {margin.left, margin.bottom}, {margin.left + width, -margin.top});
}

Node& Node::DockRight(float width, Insets margin) {
  return Stretch(*this, kBottomRight, kTopRight, {-margin.right - width, margin.bottom}, {-margin.right, -margin.top});
}

Node& Node::Extent(float along, float across) {
  extent = along;
  cross_extent = across;
  return *this;
}

Node& Node::Flex(float share) {
  extent = 0;
  flex = share;
  return *this;
}

Node& Node::OnOrientation(std::function<void(bool)> lay_out) {
  lay_out(Stage::Current().Portrait());
  orientation_layouts_.push_back(std::move(lay_out));
  return *this;
}

Placement Node::Locate() {
  if (!parent_) return PlaceIn({});
  const Placement around = parent_->Locate();
  // A layout parent sets its children's rectangles here, so this must come before PlaceIn reads
  // them.
  parent_->Arrange(around.size);
  return PlaceIn(around);
}

Placement Node::PlaceIn(const Placement& parent) {
  const Vec2 span = parent.size * (anchor_max - anchor_min);
  Vec2 own = span + size;
  if (fit_width) own.x = PreferredWidth();
  // The height may depend on the width, as with wrapped text, so the width is settled first.
  if (fit_height) own.y = PreferredHeight(own.x);

  Transform local{{scale.x, 0}, {0, scale.y}, {}};
  if (rotation != 0) {
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const Vec2 turned{std::cos(radians), std::sin(radians)};
    local = {turned * scale.x, Vec2{-turned.y, turned.x} * scale.y, {}};
  }
  // Puts the pivot on its anchor point, so scale and rotation turn about the pivot. A 50 by 20
  // node centred in a 200 by 100 parent gets (100, 50) - (25, 10) = (75, 40).
  local.origin = parent.size * anchor_min + span * pivot + position + nudge - local.Direction(own * pivot);
  return {parent.to_canvas * local, own};
}

// A node with only on_release, on_drag_begin or on_drag_end is not hit by itself; those follow
// from a press or a drag.
bool Node::TakesPointer() const { return blocks_input || on_click || on_press || on_drag || on_wheel; }

Node* Node::HitTest(Vec2 canvas_point, const Placement& placement) {
  if (placement.to_canvas.Determinant() == 0) return nullptr;
  const bool inside = placement.Local().Contains(placement.to_canvas.Inverse().Apply(canvas_point));
  // Without clip the children are still tried, as they may reach outside this rectangle.
  if (clip && !inside) return nullptr;
  Arrange(placement.size);
  // Goes from last to first, because later children lie on top.
  for (std::size_t i = children_.size(); i-- > 0;) {
    Node& child = *children_[i];
    if (!child.active_) continue;
    if (Node* hit = child.HitTest(canvas_point, child.PlaceIn(placement))) return hit;
  }
  return inside && TakesPointer() ? this : nullptr;
}

}  // namespace quorvel
