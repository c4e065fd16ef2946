#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "script/runtime/functions.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {

// One call of a script function, or the body of a tag. A call of a script function keeps its own names in places of
// the same block, one for each name of its layout (`FunctionInfo::Places`), and the values passed to it beside them.
// Such a call is no cell that the collector sees until something may keep it past its end (`Keep`); until then the
// call stack ends it at once when nothing else holds it.
class CallScope final : public Cell {
 public:
  // Without a function it is the entry scope of a context. Such a scope, and a tag's, keeps every name by name.
  CallScope(Value this_object, AbstractFunctionObject* function)
      : ThisObject(std::move(this_object)),
        CurrentFunction(function),
        Outer(function ? function->OuterCallScope() : nullptr) {}
  CallScope(const CallScope&) = delete;
  // Inline, so that the call stack ends an unlisted call without a call of its own.
  [[gnu::always_inline]] ~CallScope() override {
    if (borrows_this_) ThisObject.Forget();
    std::destroy_n(places(), count_ + passed_count_);
    if (variables_) [[unlikely]]
      DropVariables();
  }

  // A call of `function` with room for `passed` arguments, which `Pass` then gives it in turn. Without `listed`, its
  // "__args__" is null. It most often takes the block of a call of the same function that has ended (`Spare`), which
  // the meter counts as made anew. With `borrowed`, `this` is a copy without a hold (`Value::Uncounted`) of that of
  // the caller, which outlives the call: the block takes a hold only where it may outlive the call itself.
  [[gnu::always_inline]] static Ref<CallScope> ForCall(Value this_object, FunctionObject& function, std::size_t passed,
                                                       bool listed = true) {
    return ForCallWith(
        [&]() __attribute__((always_inline)) { return std::move(this_object); }, function, passed, listed);
  }
  // The same with the value of `this` from `make_this`, which gives it only where the call keeps it, so that it is
  // read straight into its place.
  // With `kStepsCharged`, the steps of making the block (`StepsToMake`) have been charged already, and only its bytes
  // are counted.
  template <bool kStepsCharged = false, std::invocable MakeThis>
  [[gnu::always_inline]] static Ref<CallScope> ForCallWith(MakeThis make_this, FunctionObject& function,
                                                           std::size_t passed, bool listed = true,
                                                           bool borrowed = false) {
    const FunctionInfo& info = *function.Info;
    if constexpr (Meter::kPooling) {
      if (auto* spares = static_cast<Spares*>(info.Calls.get())) [[likely]] {
        if (CallScope* spare = spares->Take(passed)) [[likely]] {
          if constexpr (kStepsCharged) {
            Meter::bytes += spare->BlockSize();
          } else {
            Meter::CountAllocation(spare->BlockSize());
          }
          spare->Restart(make_this(), function, listed, borrowed);
          // A spare keeps the hold that the call stack let go of, which the call takes on.
          return Ref<CallScope>::Adopt(spare);
        }
      }
    }
    // A block made anew is rarer: its charge is taken back before it is made, so that it is the same as the charge
    // of one made by the call.
    if constexpr (kStepsCharged) Meter::steps -= StepsToMake(info, passed);
    return MakeBlock(make_this(), function, passed, listed, borrowed);
  }
  // The block of a call that takes no spare: out of line, so that a call that takes one is short.
  [[gnu::noinline]] static Ref<CallScope> MakeBlock(Value this_object, FunctionObject& function, std::size_t passed,
                                                    bool listed, bool borrowed) {
    const FunctionInfo& info = *function.Info;
    const std::uint32_t count = info.Places.size();
    const std::size_t values = count + passed;
    const std::size_t state_bytes = StateBytes(count);
    void* block = Allocate(sizeof(CallScope), ExtraBytes(count, passed));
    auto* scope = ::new (block) CallScope(std::move(this_object), &function, function.Closure.get());
    scope->layout_ = &info;
    scope->names_ = info.Places.data();
    scope->filter_ = info.Places.Filter();
    scope->count_ = count;
    scope->passed_room_ = static_cast<std::uint32_t>(passed);
    scope->listed_ = listed;
    scope->borrows_this_ = borrowed;
    if constexpr (Meter::kPooling) scope->spares_ = SparesOf(info);
    scope->states_ = reinterpret_cast<State*>(scope->places() + values);
    scope->ClearPlaces(state_bytes);
    return scope;
  }

  // A call that has ended, which nothing but its caller holds and which has no table of names, can serve the next call
  // of the same function with as many values, as a comparer's serves each comparison. `Vacate` ends its values as its
  // end would, and `Reopen` starts it as `ForCall` starts a call; the meter counts them as a block given back and made
  // anew. `Discard` ends one that has been vacated.
  bool Vacate() noexcept {
    if (Shared() || Listed() || variables_) return false;
    EmptyPlaces();
    Meter::CountFree(BlockSize());
    return true;
  }
  void Reopen() noexcept {
    Meter::CountAllocation(BlockSize());
    Line = CharIndex = 0;
  }
  // What `Reopen` charges.
  std::uint64_t ReopenSteps() const { return Meter::kStepsPerAllocation + BlockSize() / Meter::kBytesPerStep; }
  // What `ForCall` charges for the block of a call of the function of `info` with room for `passed` values, whether
  // it makes one or takes a spare.
  static std::uint64_t StepsToMake(const FunctionInfo& info, std::size_t passed) {
    const std::size_t block = kBlockHeader + sizeof(CallScope) + ExtraBytes(info.Places.size(), passed);
    return Meter::kStepsPerAllocation + block / Meter::kBytesPerStep;
  }
  static void Discard(Ref<CallScope> vacated) noexcept {
    // Its end counts the block as given back once more.
    Meter::bytes += vacated->BlockSize();
  }

  static void* operator new(std::size_t size) { return Allocate(size, 0); }
  static void operator delete(void* scope) noexcept {
    void* block = static_cast<std::byte*>(scope) - kBlockHeader;
    Meter::Free(block, *static_cast<std::size_t*>(block));
  }
  // The end of a call that something kept past its end (`Keep`), once its last holder lets go, as of the maker of a
  // closure that has ended: its block waits with its function, as the block of a call that nothing kept does.
  static void operator delete(CallScope* scope, std::destroying_delete_t) noexcept;

  void PointAt(const Node* node) {
    if (node) PointAt(node->line, node->column);
  }
  void PointAt(int line, int column) {
    Line = line;
    CharIndex = column;
  }
  // "at name(file) (line:char)"
  std::string ToString() const;

  void VisitReferences(ReferenceVisitor& visit) override;

  // Makes the call an ordinary cell, for what may keep it past its end: a closure made in it, a frame of an error's
  // stack, a body that waits.
  void Keep() noexcept {
    if (Listed()) return;
    HoldThis();
    List();
  }
  // Ends the call stack's reference.
  [[gnu::always_inline]] void Leave() noexcept {
    if (Shared() || Listed()) [[unlikely]] {
      // What else holds it may keep it past the caller.
      HoldThis();
      return Release();
    }
    if constexpr (Meter::kPooling) {
      if (!variables_) [[likely]]
        return Spare();
    }
    // Ends it where it is: the class is final, so this is all that `delete` would do.
    this->CallScope::~CallScope();
    operator delete(this);
  }

  // Makes the next value passed to the call in its room, from what `make` gives, before the call starts. A value that
  // `make` fails to give leaves the call with those passed before it.
  template <typename Make>
  [[gnu::always_inline]] void Pass(Make make) {
    ::new (static_cast<void*>(places() + count_ + passed_count_)) Value(make());
    ++passed_count_;
  }
  // The same for all `count` values of a call that has passed none yet, of a function with plain parameters, no
  // fewer parameters, and nothing else to bind: `make(i)` gives the value at `i`, which is also bound to the parameter
  // of its position as it is made, so that `FinishBinding` is all that `BindParameters` has left to do.
  template <typename Make>
  [[gnu::always_inline]] void PassAllBound(std::size_t count, Make make) {
    if (count == 0) return;
    // Kept aside, as making a value moves no place of this call.
    Value* const own = places();
    Value* const room = own + count_;
    State* const states = states_;
    std::size_t i = 0;
    do {
      const Value& passed = *::new (static_cast<void*>(room + i)) Value(make(i));
      // An empty place holds no text or object, which would need ending.
      std::construct_at(&own[i], passed);
      states[i] = State::Bound;
      passed_count_ = static_cast<std::uint32_t>(++i);
    } while (i != count);
  }
  // Such a call is given a list of arguments, which "__args__" then keeps.
  [[gnu::always_inline]] void FinishBinding(const FunctionInfo& info) {
    Meter::Charge(passed_count_);
    states_[info.ArgumentsPlace] = State::ArgumentsKept;
  }
  // The same for `count` values bound by `BindOnly`, charged as if they had been passed.
  [[gnu::always_inline]] void FinishBinding(std::size_t count, const FunctionInfo& info) {
    Meter::Charge(count);
    states_[info.ArgumentsPlace] = State::ArgumentsKept;
  }
  // The same for `count` values bound by `BindOnly` to a function that keeps its parameters as passed
  // (`FunctionInfo::BindsInPlacesUpTo`): "__args__" is then made of them, unless the values are kept first.
  // The block has room for them (`passed_room_`), which tells how many they are.
  [[gnu::always_inline]] void FinishBindingInPlaces(std::size_t count, const FunctionInfo& info) {
    Meter::Charge(count);
    KeepArgumentsInParameters(info);
  }
  // The same where the values have been charged already.
  [[gnu::always_inline]] void KeepArgumentsInParameters(const FunctionInfo& info) {
    states_[info.ArgumentsPlace] = State::ArgumentsInParameters;
  }
  // Makes the copies of the values passed that "__args__" keeps, where `FinishBindingInPlaces` went without them,
  // before anything from outside the body may write the call's names (`eval`, a named inner function that it calls).
  void KeepPassedValues() {
    if (layout_ && states_[layout_->ArgumentsPlace] == State::ArgumentsInParameters) [[unlikely]]
      KeepParameters();
  }
  // As `PassAllBound`, for a body that cannot read "__args__": the values are bound without the copies kept for it.
  template <typename Make>
  [[gnu::always_inline]] void BindOnly(std::size_t count, Make make) {
    for (std::size_t i = 0; i < count; ++i) {
      // An empty place holds no text or object, which would need ending.
      std::construct_at(&places()[i], make(i));
      states_[i] = State::Bound;
    }
  }
  // Binds the parameters to the values passed, keeping those aside for "__args__".
  [[gnu::always_inline]] void BindParameters(const FunctionInfo& info) {
    const std::size_t bound = std::min<std::size_t>(passed_count_, info.Args.size());
    Meter::Charge(bound);
    if (info.PlainParameters) [[likely]] {
      // An empty place holds no text or object, which would need ending.
      for (std::size_t i = 0; i < bound; ++i) {
        std::construct_at(&places()[i], places()[count_ + i]);
        states_[i] = State::Bound;
      }
      states_[info.ArgumentsPlace] = listed_ ? State::ArgumentsKept : State::NoArguments;
      return;
    }
    for (std::size_t i = 0; i < bound; ++i) {
      const std::uint32_t place = info.ParameterPlaces[i];
      if (states_[place] != State::Empty) {
        Bind(place, places()[count_ + i]);
        continue;
      }
      // An empty place holds no text or object, which would need ending.
      std::construct_at(&places()[place], places()[count_ + i]);
      states_[place] = State::Bound;
    }
    // "__args__" is bound last, so that it wins over a parameter or inner function of that name. Its place is the
    // last one, unless such a name or a variable of that name took one before it.
    std::uint32_t arguments = count_ - 1;
    if (!(names_[arguments] == KEY_ARGS)) [[unlikely]]
      arguments = layout_->Places.Find(KEY_ARGS);
    if (states_[arguments] != State::Empty) places()[arguments] = {};
    states_[arguments] = listed_ ? State::ArgumentsKept : State::NoArguments;
  }
  void Bind(std::uint32_t place, Value value) {
    places()[place] = std::move(value);
    states_[place] = State::Bound;
  }

  // A variable of this scope, or null when it has none of that name. `hint` is tried first, as a place or a member
  // of `Variables()`, and learns where the name was found.
  Value* Find(const Name& name, std::uint32_t& hint) {
    if (AtPlace(name, hint)) return Bound(hint);
    if (!(filter_ & NamePlaces::FilterBit(name))) return variables_ ? variables_->Find(name, hint) : nullptr;
    return FindFurther(name, hint);
  }
  Value* Find(const Name& name) {
    std::uint32_t hint = NamePlaces::kNone;
    return Find(name, hint);
  }
  // Only what `hint` names, without a search: the fast way to a function's own name.
  [[gnu::always_inline]] const Value* FindAt(const Name& name, std::uint32_t hint) {
    if (hint < count_ && names_[hint] == name && states_[hint] == State::Bound) return &places()[hint];
    return variables_ ? variables_->FindAt(name, hint) : nullptr;
  }
  // Whether this scope has no variable of that name. A name that shares its filter bit with a place's is searched
  // for, so that such a name is not slowed down by a chance of addresses.
  bool Lacks(const Name& name) const {
    if (variables_) return false;
    return !(filter_ & NamePlaces::FilterBit(name)) || !layout_ || layout_->Places.Find(name) == NamePlaces::kNone;
  }
  // The same for a name that has no place here: whether no names have been added.
  bool LacksAdded() const { return !variables_; }
  // Whether `Find` would give null at once: the name is not at `hint`, has no place here and there is no table.
  bool SurelyLacks(const Name& name, std::uint32_t hint) const {
    return !variables_ && !AtPlace(name, hint) && !(filter_ & NamePlaces::FilterBit(name));
  }
  // Whether `hint` is the place of `name` in this call, which `Set` then binds without a search.
  bool HasPlace(const Name& name, std::uint32_t hint) const { return AtPlace(name, hint); }
  // The place of one of the function's own names (`Node::own_place`) when it holds a value, and null otherwise, as
  // for a name without one (`NamePlaces::kNone`).
  [[gnu::always_inline]] Value* AtOwnPlace(std::uint32_t place) {
    return place < count_ && states_[place] == State::Bound ? &places()[place] : nullptr;
  }
  // Only a place of a call that `hint` names and that holds a value, without a search.
  Value* FindBoundAt(const Name& name, std::uint32_t hint) {
    return AtPlace(name, hint) && states_[hint] == State::Bound ? &places()[hint] : nullptr;
  }
  // A closure's name is most often a place of the call that made it, where `hint` found it last: that place, when
  // this call surely lacks the name, without a search. With `placeless`, the name is known to have no place here
  // (`Node::placeless`), as most of a closure's names of its maker: only whether a name was added here is asked.
  [[gnu::always_inline]] Value* FindOuterAt(const Name& name, std::uint32_t hint, bool placeless = false) {
    CallScope* outer = Outer.get();
    return outer && (placeless ? !variables_ : SurelyLacks(name, hint)) ? outer->FindBoundAt(name, hint) : nullptr;
  }
  // The same for such a name, with the place of the call that made it found inline.
  [[gnu::always_inline]] Value* FindOuterOfPlaceless(const Name& name, std::uint32_t hint) {
    CallScope* outer = Outer.get();
    if (!outer || variables_) return nullptr;
    return outer->AtPlace(name, hint) && outer->states_[hint] == State::Bound ? &outer->places()[hint] : nullptr;
  }
  // The place of `name` in this call and its state, which `HoldsValue` reads: a place stays where it is while the
  // call lasts, so a loop's rounds find each name once and then only read its state. Null when it has no place here.
  struct FixedPlace {
    Value* value;
    std::uint8_t* state;
  };
  // `hint` is where the name's node found it last, if anywhere.
  FixedPlace PlaceOfName(const Name& name, std::uint32_t hint = NamePlaces::kNone) const {
    const std::uint32_t place = PlaceOf(name, hint);
    if (place == NamePlaces::kNone) return {nullptr, nullptr};
    return {places() + place, reinterpret_cast<std::uint8_t*>(states_ + place)};
  }
  // Whether a place's state is that of a place that holds a value, as `FindBoundAt` asks.
  static bool HoldsValue(const std::uint8_t* state) { return *state == static_cast<std::uint8_t>(State::Bound); }
  // Marks a place as one that holds a value, once its value is written, as `Bind` does.
  static void MarkHolding(std::uint8_t* state) { *state = static_cast<std::uint8_t>(State::Bound); }
  [[gnu::always_inline]] void Set(const Name& name, Value value, std::uint32_t& hint) {
    if (AtPlace(name, hint)) return Bind(hint, std::move(value));
    SetFurther(name, std::move(value), hint);
  }
  void Remove(const Name& name);

  // The names that have no place of their own: all of a tag's, and those that `eval` or an odd assignment adds.
  MemberTable& Variables() {
    if (!variables_) variables_ = new MemberTable();
    return *variables_;
  }

  Value ThisObject;
  Ref<AbstractFunctionObject> CurrentFunction;
  // Where name lookup goes on: an anonymous function's closure, or the caller of a named inner function.
  Ref<CallScope> Outer;
  // Of the last call made from here, or of the error raised here.
  int Line = 0;
  int CharIndex = 0;

 private:
  // "__args__" waits in its place until something looks for it: the values passed make its list only then, or the
  // parameters that hold them alone (`ArgumentsInParameters`).
  enum class State : std::uint8_t { Empty, Bound, ArgumentsKept, NoArguments, ArgumentsInParameters };

  CallScope(Value this_object, AbstractFunctionObject* function, CallScope* outer)
      : Cell(Unlisted{}), ThisObject(std::move(this_object)), CurrentFunction(function), Outer(outer) {}

  // A block starts with its size, since a scope's size depends on its function.
  static constexpr std::size_t kBlockHeader = sizeof(std::size_t);
  static constexpr std::size_t kStateWord = sizeof(std::uint64_t);
  static void* Allocate(std::size_t size, std::size_t extra) {
    const std::size_t total = kBlockHeader + size + extra;
    void* block = Meter::Allocate(total);
    *static_cast<std::size_t*>(block) = total;
    return static_cast<std::byte*>(block) + kBlockHeader;
  }
  // The states take whole words, so that most calls clear them with one store.
  static constexpr std::size_t StateBytes(std::uint32_t count) {
    return (count * sizeof(State) + kStateWord - 1) / kStateWord * kStateWord;
  }
  // Past the scope: its places, the room for `passed` values and the states.
  static constexpr std::size_t ExtraBytes(std::uint32_t count, std::size_t passed) {
    return (count + passed) * sizeof(Value) + StateBytes(count);
  }
  std::size_t BlockSize() const {
    return *reinterpret_cast<const std::size_t*>(reinterpret_cast<const std::byte*>(this) - kBlockHeader);
  }
  // The block of a call that has ended, which nothing holds, waits with its function (`FunctionInfo::Calls`) for the
  // next call of it with as many values, so that most calls make no block: a loop's calls and a recursion's alike.
  // What it held ends as the call's end would end it, and the meter counts it as given back. The spares of a
  // function are a list through the room of `Outer`, the last one ended first, and end with the function.
  class Spares final : public NodeCache {
   public:
    ~Spares() override;
    // One with room for `passed` values, or null.
    [[gnu::always_inline]] CallScope* Take(std::size_t passed) {
      CallScope* spare = first_;
      if (!spare || spare->passed_room_ != passed) [[unlikely]]
        return nullptr;
      first_ = spare->NextSpare();
      --count_;
      return spare;
    }
    // False when it keeps as many as there can be calls of one function within one another.
    [[gnu::always_inline]] bool Add(CallScope* spare) {
      if (count_ == kMost) [[unlikely]]
        return false;
      ::new (static_cast<void*>(&spare->Outer)) CallScope*(first_);
      first_ = spare;
      ++count_;
      return true;
    }

   private:
    static constexpr std::uint32_t kMost = 50;
    CallScope* first_ = nullptr;
    std::uint32_t count_ = 0;
  };
  CallScope* NextSpare() const { return *std::launder(reinterpret_cast<CallScope* const*>(&Outer)); }
  // The hold of the call stack stays with the spare, for the next call that takes it.
  [[gnu::always_inline]] void Spare() noexcept {
    EmptyPlaces();
    // Ended without being emptied: `Restart` makes them anew, and `DropSpare` empties them before the spare's end.
    std::destroy_at(&Outer);
    if (!borrows_this_) std::destroy_at(&ThisObject);
    Meter::CountFree(BlockSize());
    // The function's hold keeps its layout, where the spare is kept, until the spare is there: its end may end the
    // layout, and the spare with it. Like `Outer`, it is left as it is, and made anew by `Restart` or `DropSpare`.
    AbstractFunctionObject* function = CurrentFunction.get();
    if (!spares_->Add(this)) [[unlikely]]
      Drop();
    function->Release();
  }
  // Ends a spare that its function has no room for.
  void Drop() noexcept;
  // A spare's start as a new call, as `ForCall` starts one.
  [[gnu::always_inline]] void Restart(Value this_object, FunctionObject& function, bool listed, bool borrowed) {
    // What these held has ended with the call before.
    ::new (static_cast<void*>(&ThisObject)) Value(std::move(this_object));
    ::new (static_cast<void*>(&CurrentFunction)) Ref<AbstractFunctionObject>(&function);
    ::new (static_cast<void*>(&Outer)) Ref<CallScope>(function.Closure.get());
    listed_ = listed;
    borrows_this_ = borrowed;
    Line = CharIndex = 0;
  }
  static void DropSpare(CallScope* spare) noexcept;
  // Takes the hold on `this` that the block went without.
  void HoldThis() noexcept {
    if (!borrows_this_) return;
    ThisObject.Hold();
    borrows_this_ = false;
  }

  // The places hold null and are empty; the values passed are made in their room as they come.
  [[gnu::always_inline]] void ClearPlaces(std::size_t state_bytes) {
    std::uninitialized_value_construct_n(places(), count_);
    ClearStates(state_bytes);
  }
  [[gnu::always_inline]] void ClearStates(std::size_t state_bytes) {
    static_assert(State::Empty == State{});
    if (state_bytes == kStateWord) {
      std::memset(states_, 0, kStateWord);
    } else {
      std::memset(states_, 0, state_bytes);
    }
  }

  // Ends what a call that has ended holds in its places, in one pass, and leaves them empty. A place that held a
  // value without a count keeps it: every reader of a place asks its state first, and every writer of an empty place
  // makes its value over what is there. The room of the values passed is left so too, which `Pass` makes its values
  // over. A function's call has one place at least, that of "__args__".
  [[gnu::always_inline]] void EmptyPlaces() noexcept {
    Value* place = places();
    Value* const end = places() + count_ + std::exchange(passed_count_, 0);
    do {
      if (place->Counted()) [[unlikely]] {
        place->~Value();
        ::new (static_cast<void*>(place)) Value();
      }
    } while (++place != end);
    // Most calls have no more places than a word of states, which one store clears.
    if (count_ <= kStateWord) [[likely]] {
      std::memset(states_, 0, kStateWord);
    } else {
      std::memset(states_, 0, StateBytes(count_));
    }
  }

  bool AtPlace(const Name& name, std::uint32_t hint) const { return hint < count_ && names_[hint] == name; }
  // The name's place, found by name, or `kNone`.
  std::uint32_t PlaceOf(const Name& name, std::uint32_t& hint) const;
  Value* FindFurther(const Name& name, std::uint32_t& hint);
  void SetFurther(const Name& name, Value value, std::uint32_t& hint);
  Value* Bound(std::uint32_t place) {
    if (states_[place] == State::Bound) return &places()[place];
    if (states_[place] == State::Empty) return nullptr;
    return MakeArguments(place);
  }
  Value* MakeArguments(std::uint32_t place);
  void KeepParameters();
  void DropVariables() noexcept;
  // Where the blocks of the calls of the function of `info` wait, made with its first block.
  static Spares* SparesOf(const FunctionInfo& info);
  // The places, past the scope itself; a scope without a layout has none.
  Value* places() const { return reinterpret_cast<Value*>(const_cast<CallScope*>(this) + 1); }

  // Owned, and made when the first such name is set. Most calls have none, and end without a call for it.
  MemberTable* variables_ = nullptr;
  const FunctionInfo* layout_ = nullptr;  // kept by `CurrentFunction`
  const Name* names_ = nullptr;           // of the places
  std::uint64_t filter_ = 0;              // of the places' names
  std::uint32_t count_ = 0;               // of places
  std::uint32_t passed_count_ = 0;
  bool listed_ = false;            // whether the caller gave a list of arguments at all
  bool borrows_this_ = false;      // whether `ThisObject` holds no count of its own
  std::uint32_t passed_room_ = 0;  // for how many values passed the block has room
  // Where the block waits once its call has ended, which its function keeps; null for a scope without a layout.
  Spares* spares_ = nullptr;
  State* states_ = nullptr;
};

static_assert(alignof(CallScope) <= sizeof(std::size_t));
// A call's block is charged by its size, so a field more must not make it larger.
static_assert(sizeof(CallScope) == 136);

// A frame of an error's "stack".
class CallScopeObject final : public ObjectValue {
 public:
  explicit CallScopeObject(Ref<CallScope> scope) : scope_(std::move(scope)) { scope_->Keep(); }

  Text ToString() override { return Text(scope_->ToString()); }
  void VisitReferences(ReferenceVisitor& visit) override;

 private:
  Ref<CallScope> scope_;
};

// A variable: the scope that holds its name, or the global object when none does.
struct VariablePlace {
  CallScope* scope;  // null for a global
  Value* value;      // null when it is not set; good until the scope's or the global object's names change
};

}  // namespace quorvel::script
