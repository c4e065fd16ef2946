#include "script/runtime/member_table.h"

#include <algorithm>
#include <memory>
#include <span>

namespace quorvel::script {
MemberTable::~MemberTable() {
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

void MemberTable::Regrow(std::uint32_t count) {
  auto* slots = static_cast<Slot*>(Meter::AllocateUncounted(count * sizeof(Slot)));
  std::uninitialized_move_n(slots_, size_, slots);
  std::destroy_n(slots_, size_);
  if (slots_) Meter::FreeUncounted(slots_, capacity_ * sizeof(Slot));
  slots_ = slots;
  capacity_ = count;
}

void MemberTable::Grow() {
  if (size_ == charged_) ChargeGrowth();
  if (size_ == capacity_) Regrow(std::max(charged_, size_ + 1));
}

void MemberTable::AddElsewhere(const Name& name, Value value) {
  std::uint32_t place;
  names_seen_ |= BitOf(name);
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
    for (place = 0; place < size_; ++place) index_->emplace(slots_[place].name.Identity(), place);
  }
}

bool MemberTable::Remove(const Name& name) {
  const std::uint32_t place = Search(name);
  if (place == kNone) return false;
  if (index_) index_->erase(name.Identity());
  slots_[place] = {.used = false, .next_free = std::exchange(first_free_, place)};
  return true;
}

std::vector<Name> MemberTable::Names() const {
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
