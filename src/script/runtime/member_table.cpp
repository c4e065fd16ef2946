#include "script/runtime/member_table.h"

namespace quorvel::script {
namespace {

constexpr std::size_t kFirstCapacity = 4;
constexpr std::size_t kMostSlotsToScan = 16;

}  // namespace

std::uint32_t MemberTable::Search(const Name& name) const {
  if (!MayHold(name)) return kNone;
  if (index_) {
    const auto entry = index_->find(name.Identity());
    return entry == index_->end() ? kNone : entry->second;
  }
  for (std::uint32_t place = 0; place < slots_.size(); ++place) {
    if (slots_[place].Holds(name)) return place;
  }
  return kNone;
}

void MemberTable::Add(const Name& name, Value value) {
  std::uint32_t place;
  names_seen_ |= BitOf(name);
  if (first_free_ != kNone) {
    place = std::exchange(first_free_, slots_[first_free_].next_free);
    slots_[place] = {name, std::move(value)};
  } else {
    if (slots_.capacity() == 0) slots_.reserve(kFirstCapacity);
    place = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back(name, std::move(value));
  }
  if (index_) {
    index_->emplace(name.Identity(), place);
  } else if (slots_.size() > kMostSlotsToScan) {
    index_ = std::make_unique<Index>();
    for (place = 0; place < slots_.size(); ++place) index_->emplace(slots_[place].name.Identity(), place);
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
  Meter::Charge(slots_.size());
  std::vector<Name> names;
  for (const Slot& slot : slots_) {
    if (slot.used) names.push_back(slot.name);
  }
  return names;
}

void MemberTable::VisitReferences(ReferenceVisitor& visit) {
  for (Slot& slot : slots_) visit(slot.value);
}

}  // namespace quorvel::script
