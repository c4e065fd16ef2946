#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "script/runtime/value.h"

namespace quorvel::script {

// Values by name, in insertion order, except that a new member takes the place freed most recently.
class MemberTable {
 public:
  // The pointer is good until the table changes. `hint` is tried first, and learns where the name was found.
  Value* Find(const Name& name, std::uint32_t& hint) {
    if (hint >= slots_.size() || !slots_[hint].Holds(name)) {
      const std::uint32_t place = Search(name);
      if (place == kNone) return nullptr;
      hint = place;
    }
    return &slots_[hint].value;
  }
  // Only the slot that `hint` names, without a search.
  Value* FindAt(const Name& name, std::uint32_t hint) {
    return hint < slots_.size() && slots_[hint].Holds(name) ? &slots_[hint].value : nullptr;
  }
  Value* Find(const Name& name) {
    std::uint32_t hint = 0;
    return Find(name, hint);
  }

  // False when the table has certainly never held the name, which settles most misses without a search.
  bool MayHold(const Name& name) const { return (names_seen_ & BitOf(name)) != 0; }

  void Set(const Name& name, Value value) {
    // Most names set are new to the table, which its bits tell without a search.
    if (MayHold(name)) {
      const std::uint32_t place = Search(name);
      if (place != kNone) {
        slots_[place].value = std::move(value);
        return;
      }
    }
    Add(name, std::move(value));
  }
  // The same, trying `hint` first; it learns where an existing name was found.
  void Set(const Name& name, Value value, std::uint32_t& hint) {
    if (Value* stored = Find(name, hint)) {
      *stored = std::move(value);
    } else {
      Add(name, std::move(value));
    }
  }
  bool Remove(const Name& name);
  void Reserve(std::size_t count) { slots_.reserve(count); }
  std::vector<Name> Names() const;
  void VisitReferences(ReferenceVisitor& visit);

 private:
  static constexpr std::uint32_t kNone = -1;

  struct Slot {
    bool Holds(const Name& wanted) const { return name == wanted && used; }

    Name name;
    Value value;
    bool used = true;
    std::uint32_t next_free = kNone;
  };
  using Index = std::unordered_map<const void*, std::uint32_t, std::hash<const void*>, std::equal_to<>,
                                   MeteredAllocator<std::pair<const void* const, std::uint32_t>>>;

  // From the name's units, not its address, so that which names share a bit is the same on every run.
  static std::uint32_t BitOf(const Name& name) {
    constexpr int kBits = 32;
    return std::uint32_t{1} << (name.FilterIndex() % kBits);
  }
  std::uint32_t Search(const Name& name) const;
  // For a name that the table does not hold.
  void Add(const Name& name, Value value);

  MeteredVector<Slot> slots_;
  std::unique_ptr<Index> index_;  // only once the table is too large to scan
  std::uint32_t first_free_ = kNone;
  // A bit for every name ever added; removing a member leaves its bit. It fits where the table had padding.
  std::uint32_t names_seen_ = 0;
};

}  // namespace quorvel::script
