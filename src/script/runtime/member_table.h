#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "script/runtime/value.h"

namespace quorvel::script {

// Tables that hold the same names in the same slots share a shape: a number for that list of names, so that a call
// site that has found one of them to lack a name knows it of all of them by one comparison. Names are told apart by
// identity, which no other name takes while a table holds the name; a site holds the name that it looks for, so a
// list of identities that lacked it lacks it for good.
class Shapes {
 public:
  static constexpr std::uint32_t kEmpty = 0;
  // Of a table with a freed slot or too many to scan, or when there are too many shapes: it is searched each time.
  static constexpr std::uint32_t kNone = UINT32_MAX - 2;
  // Of a table whose names have changed since its shape was last asked for.
  static constexpr std::uint32_t kUnknown = UINT32_MAX - 1;
  // What a site holds that no table has (`Node::lacking_shape`).
  static constexpr std::uint32_t kNever = UINT32_MAX;

  // The shape of a table of `shape` once `name` has been added at its end.
  [[gnu::always_inline]] static std::uint32_t After(std::uint32_t shape, const Name& name) {
    const Transition& known = recent_[RecentSlot(shape, name)];
    if (known.from == shape && known.name == name.Identity()) [[likely]]
      return known.to;
    return AfterOther(shape, name);
  }

 private:
  struct Transition {
    std::uint32_t from = kNone;
    std::uint32_t to = kNone;
    const void* name = nullptr;
  };
  static constexpr std::size_t kRecent = 1024;
  static std::size_t RecentSlot(std::uint32_t shape, const Name& name) {
    return (reinterpret_cast<std::uintptr_t>(name.Identity()) / 16 + shape * 97) % kRecent;
  }
  static std::uint32_t AfterOther(std::uint32_t shape, const Name& name);

  // The transitions looked up most recently, before the whole list of them.
  static Transition recent_[kRecent];
};
inline Shapes::Transition Shapes::recent_[Shapes::kRecent];

// Values by name, in insertion order, except that a new member takes the place freed most recently.
class MemberTable {
 public:
  MemberTable() = default;
  MemberTable(MemberTable&& other) noexcept { SwapWith(other); }
  // The old members go only once the table holds the new ones, as a destructor that they run may read it.
  MemberTable& operator=(MemberTable&& other) noexcept {
    MemberTable gone(std::move(*this));
    SwapWith(other);
    return *this;
  }
  ~MemberTable();

  // The pointer is good until the table changes. `hint` is tried first, and learns where the name was found.
  Value* Find(const Name& name, std::uint32_t& hint) {
    if (hint >= size_ || !slots_[hint].Holds(name)) {
      const std::uint32_t place = Search(name);
      if (place == kNone) return nullptr;
      hint = place;
    }
    return &slots_[hint].value;
  }
  // Only the slot that `hint` names, without a search.
  Value* FindAt(const Name& name, std::uint32_t hint) {
    return hint < size_ && slots_[hint].Holds(name) ? &slots_[hint].value : nullptr;
  }
  Value* Find(const Name& name) {
    std::uint32_t hint = 0;
    return Find(name, hint);
  }

  // False when the table has certainly never held the name, which settles most misses without a search.
  bool MayHold(const Name& name) const { return (names_seen_ & BitOf(name)) != 0; }
  // Its shape, as `Shapes` tells them: `Shapes::kNone` for a table that is searched each time. It is found when it is
  // first asked for, so that adding a member costs only the note that it has changed.
  std::uint32_t Shape() const { return shape_ != Shapes::kUnknown ? shape_ : FindShape(); }
  // Whether it is known to have `shape`, without finding its shape.
  bool HasShape(std::uint32_t shape) const { return shape_ == shape; }
  // Whether it holds the name now, after a search.
  bool Holds(const Name& name) const { return Search(name) != kNone; }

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
  // For a name that `Find` has just not found, without looking for it again.
  [[gnu::always_inline]] void AddMissing(const Name& name, Value value) { Add(name, std::move(value)); }
  bool Remove(const Name& name);
  // Room for `count` members in all, which the budget does not see: it is charged as the table grows, as if it had
  // not been made, so that making an object whose members are known costs no growth and charges the same.
  void Presize(std::uint32_t count) {
    // Most often of a new object, which has no slots yet to move: inline, as every object and function is given one.
    if (!slots_ && count != 0) {
      slots_ = static_cast<Slot*>(Meter::AllocateUncounted(count * sizeof(Slot)));
      capacity_ = count;
      return;
    }
    if (count > capacity_) Regrow(count);
  }
  std::vector<Name> Names() const;
  void VisitReferences(ReferenceVisitor& visit);

  // Whether it holds `first` and `second` alone, in that order, made with room for just these two and never given
  // another name: a table that can serve another object made with the same members, as every function is.
  bool HoldsJust(const Name& first, const Name& second) const {
    return size_ == 2 && capacity_ == 2 && first_free_ == kNone && !index_ &&
           names_seen_ == (BitOf(first) | BitOf(second)) && slots_[0].name == first && slots_[1].name == second;
  }
  // Such a table's values set anew, and their ending, with what the budget sees of its slots: made, as the first
  // member added counts them, and given back, as its end does.
  void SetJust(Value first, Value second) {
    slots_[0].value = std::move(first);
    slots_[1].value = std::move(second);
  }
  void CountSlotsMade() const { Meter::CountAllocation(charged_ * sizeof(Slot)); }
  void EmptyJust() noexcept {
    slots_[0].value = {};
    slots_[1].value = {};
    Meter::CountFree(charged_ * sizeof(Slot));
  }

 private:
  static constexpr std::uint32_t kNone = -1;
  // Up to so many slots a search scans; a larger table has an index.
  static constexpr std::uint32_t kMostSlotsToScan = 16;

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
  // The budget sees the growth of a list of slots at the moments it would have grown, whatever room there is.
  void ChargeGrowth() {
    constexpr std::uint32_t kFirstCapacity = 4;
    const std::uint32_t charged = charged_ == 0 ? kFirstCapacity : 2 * charged_;
    Meter::CountAllocation(charged * sizeof(Slot));
    Meter::CountFree(charged_ * sizeof(Slot));
    charged_ = charged;
  }
  void Grow();
  void Regrow(std::uint32_t count);
  void SwapWith(MemberTable& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(charged_, other.charged_);
    std::swap(shape_, other.shape_);
    std::swap(index_, other.index_);
    std::swap(first_free_, other.first_free_);
    std::swap(names_seen_, other.names_seen_);
  }
  // For a name that the table does not hold. Inline where the table has room at its end and scans for names: most
  // records are made that way, member by member.
  [[gnu::always_inline]] void Add(const Name& name, Value value) {
    if (first_free_ == kNone && size_ < capacity_ && size_ < kMostSlotsToScan) [[likely]] {
      if (size_ == charged_) ChargeGrowth();
      names_seen_ |= BitOf(name);
      shape_ = Shapes::kUnknown;
      new (&slots_[size_]) Slot{name, std::move(value)};
      ++size_;
      return;
    }
    AddElsewhere(name, std::move(value));
  }
  void AddElsewhere(const Name& name, Value value);
  std::uint32_t FindShape() const;

  Slot* slots_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
  // The capacity that the budget sees: a list's, made with room for 4 and doubled whenever full.
  std::uint32_t charged_ = 0;
  mutable std::uint32_t shape_ = Shapes::kEmpty;
  std::unique_ptr<Index> index_;  // only once the table is too large to scan
  std::uint32_t first_free_ = kNone;
  // A bit for every name ever added; removing a member leaves its bit.
  std::uint32_t names_seen_ = 0;
};

}  // namespace quorvel::script
