/*
 * Does the less common work of a table of named values: numbering shapes, searching, growing,
 * reusing freed slots and removing. Slots lie in one array where removal leaves a linked hole, so
 * places never shift. Past 16 slots an index replaces the scan. A change of names only marks the
 * shape unknown, and `FindShape` works it out on demand.
 */
#include "script/runtime/member_table.h"

#include <algorithm>
#include <memory>
#include <span>
#include <unordered_map>

namespace quorvel::script {
namespace {

// Past so many, a table that would take a new shape takes none; they are never freed, as sites keep their numbers.
constexpr std::uint32_t kMostShapes = 1 << 16;

// One step from shape to shape, in which order counts: adding x then y to an empty table may lead
// through shapes 0, 1 and 2, while y first leads from 0 to 3.
struct TransitionKey {
  std::uint32_t from;
  const void* name;
  bool operator==(const TransitionKey&) const = default;
};
struct TransitionHash {
  std::size_t operator()(const TransitionKey& key) const {
    return std::hash<const void*>()(key.name) ^ (std::size_t{key.from} * 0x9E3779B97F4A7C15U);
  }
};
// Outside the meter: what it holds depends on no one script, and is bounded.
struct ShapeTree {
  std::unordered_map<TransitionKey, std::uint32_t, TransitionHash> transitions;
  std::uint32_t count = 1;  // the empty table's
};
ShapeTree& Tree() {
  // Never destroyed, as tables may outlive any order of ending.
  static auto* const tree = new ShapeTree;
  return *tree;
}

}  // namespace

std::uint32_t Shapes::AfterOther(std::uint32_t shape, const Name& name) {
  if (shape == kNone) return kNone;
  ShapeTree& tree = Tree();
  const TransitionKey key{shape, name.Identity()};
  std::uint32_t after;
  if (const auto found = tree.transitions.find(key); found != tree.transitions.end()) {
    after = found->second;
  } else {
    // Only new steps are refused; those already numbered go on being found.
    if (tree.count == kMostShapes) return kNone;
    after = tree.count++;
    tree.transitions.emplace(key, after);
  }
  recent_[RecentSlot(shape, name)] = {shape, after, name.Identity()};
  return after;
}

MemberTable::~MemberTable() {
  // Freed slots lie below `size_` and are still constructed objects, so they are destroyed with
  // the rest.
  std::destroy_n(slots_, size_);
  if (slots_) Meter::FreeUncounted(slots_, capacity_ * sizeof(Slot));
  Meter::CountFree(charged_ * sizeof(Slot));
}

std::uint32_t MemberTable::Search(const Name& name) const {
  if (!MayHold(name)) return kNone;
  if (index_) {
    const auto entry = index_->find(name.Identity());
    return entry == index_->end() ? kNone : entry->second;
  }
  for (std::uint32_t place = 0; place < size_; ++place) {
    if (slots_[place].Holds(name)) return place;
  }
  return kNone;
}

std::uint32_t MemberTable::FindShape() const {
  std::uint32_t shape = Shapes::kEmpty;
  if (index_ || first_free_ != kNone) {
    shape = Shapes::kNone;
  } else {
    for (std::uint32_t place = 0; place < size_ && shape != Shapes::kNone; ++place) {
      shape = Shapes::After(shape, slots_[place].name);
    }
  }
  shape_ = shape;
  return shape;
}

void MemberTable::Regrow(std::uint32_t count) {
  auto* slots = static_cast<Slot*>(Meter::AllocateUncounted(count * sizeof(Slot)));
  std::uninitialized_move_n(slots_, size_, slots);
  std::destroy_n(slots_, size_);
  if (slots_) Meter::FreeUncounted(slots_, capacity_ * sizeof(Slot));
  slots_ = slots;
  capacity_ = count;
}

// With room preset for 2, the budget is charged 4 at the first member. The third finds the room
// full and moves to max(4, 3) = 4 slots; the fifth finds 4 charged and 4 held, so 8 are charged
// and then made.
void MemberTable::Grow() {
  if (size_ == charged_) ChargeGrowth();
  if (size_ == capacity_) Regrow(std::max(charged_, size_ + 1));
}

void MemberTable::AddElsewhere(const Name& name, Value value) {
  std::uint32_t place;
  names_seen_ |= BitOf(name);
  shape_ = Shapes::kUnknown;
  if (first_free_ != kNone) {
    place = std::exchange(first_free_, slots_[first_free_].next_free);
    slots_[place] = {name, std::move(value)};
  } else {
    if (size_ == charged_ || size_ == capacity_) Grow();
    place = size_;
    new (&slots_[place]) Slot{name, std::move(value)};
    ++size_;
  }
  if (index_) {
    index_->emplace(name.Identity(), place);
  } else if (size_ > kMostSlotsToScan) {
    index_ = std::make_unique<Index>();
    // No slot is free here, since a hole would have been filled before a 17th slot was appended,
    // so every slot can be indexed unchecked.
    for (place = 0; place < size_; ++place) index_->emplace(slots_[place].name.Identity(), place);
  }
}

bool MemberTable::Remove(const Name& name) {
  const std::uint32_t place = Search(name);
  if (place == kNone) return false;
  if (index_) index_->erase(name.Identity());
  // `size_` stays as it is. Freeing places 2 and then 5 makes 5 the head with 2 behind it, so the
  // next additions fill 5, then 2.
  slots_[place] = {.used = false, .next_free = std::exchange(first_free_, place)};
  shape_ = Shapes::kUnknown;
  return true;
}

std::vector<Name> MemberTable::Names() const {
  // Freed slots are paid for too, as the loop passes over them.
  Meter::Charge(size_);
  std::vector<Name> names;
  for (const Slot& slot : std::span(slots_, size_)) {
    if (slot.used) names.push_back(slot.name);
  }
  return names;
}

void MemberTable::VisitReferences(ReferenceVisitor& visit) {
  for (Slot& slot : std::span(slots_, size_)) visit(slot.value);
}

}  // namespace quorvel::script
