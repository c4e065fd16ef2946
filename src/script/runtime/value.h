#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "script/frontend/text.h"
#include "script/runtime/heap.h"

namespace quorvel::script {

class ExternalProperty;
class HostObject;
class ObjectValue;

// How a statement ended, if not by running to its end. A return signal carries the returned value.
enum class Signal : std::uint8_t { None, Break, Continue, Return };

// A script value. Null stands for `undefined` too. The host's 32-bit integers are ordinary numbers.
class Value {
 public:
  enum class Kind : std::uint8_t {
    Null,
    Boolean,
    Number,
    Long,       // from `&`, `|`, `^`, `~` and the host; the only kind that `^` accepts
    Float,      // from the host only; compared at its own precision
    Character,  // from walking a text
    NaN,        // the `NaN` literal: equal to itself, unlike a `Number` that is not a number
    Text,
    Object,
    Property,
    Host,
  };

  Value() = default;
  template <std::same_as<bool> Bool>
  Value(Bool truth) : kind_(Kind::Boolean), data_{.whole = truth} {}
  Value(double number) : kind_(Kind::Number), data_{.number = number} {}
  Value(int number) : Value(static_cast<double>(number)) {}
  Value(Text text) : kind_(Kind::Text), data_{.text = std::exchange(text.data_, nullptr)} {}
  Value(const char* utf8) : Value(Text(utf8)) {}
  Value(const std::string& utf8) : Value(Text(utf8)) {}
  template <std::derived_from<Cell> T>
  Value(T* cell) : kind_(cell ? KindOf<T>() : Kind::Null), data_{.cell = cell} {
    Retain();
  }
  template <typename T>
  Value(const Ref<T>& cell) : Value(cell.get()) {}

  static Value Long(std::int64_t number) { return {Kind::Long, {.whole = number}}; }
  static Value Float(float number) { return {Kind::Float, {.number = number}}; }
  static Value Character(char16_t unit) { return {Kind::Character, {.whole = unit}}; }
  static Value NaN() { return {Kind::NaN, {}}; }

  // A copy without a hold of its own, for a holder that surely ends before the original: it takes the hold with
  // `Hold` if it may outlive it, and is ended by `Forget` if it never did.
  struct Uncounted {};
  [[gnu::always_inline]] Value(Uncounted, const Value& other) noexcept
      : kind_(other.kind_), signal_(other.signal_), data_(other.data_) {}
  [[gnu::always_inline]] void Hold() const noexcept { Retain(); }
  [[gnu::always_inline]] void Forget() noexcept { kind_ = Kind::Null; }

  [[gnu::always_inline]] Value(const Value& other) noexcept
      : kind_(other.kind_), signal_(other.signal_), data_(other.data_) {
    Retain();
  }
  [[gnu::always_inline]] Value(Value&& other) noexcept
      : kind_(std::exchange(other.kind_, Kind::Null)), signal_(other.signal_), data_(other.data_) {}
  Value& operator=(Value other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(data_, other.data_);
    signal_ = other.signal_;
    return *this;
  }
  // Copies and ends of values are on every path of evaluation, so they are never calls.
  [[gnu::always_inline]] ~Value() {
    if (kind_ > Kind::Text) {
      data_.cell->Release();
    } else if (kind_ == Kind::Text) {
      Text::Release(data_.text);
    }
  }

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBoolean() const { return kind_ == Kind::Boolean; }
  bool IsTrue() const { return IsBoolean() && data_.whole; }
  bool IsPrimitiveNumber() const { return kind_ >= Kind::Number && kind_ <= Kind::Character; }
  bool IsNaNValue() const { return kind_ == Kind::NaN; }
  bool IsText() const { return kind_ == Kind::Text; }

  // Each of these is for a value of its kind only.
  double Number() const {
    return kind_ == Kind::Number || kind_ == Kind::Float ? data_.number : static_cast<double>(data_.whole);
  }
  std::int64_t Whole() const { return data_.whole; }
  Text GetText() const { return Text(data_.text); }
  // The text of a text value that the caller gives up, without a copy.
  Text TakeText() && {
    Text text;
    text.data_ = data_.text;
    kind_ = Kind::Null;
    return text;
  }
  std::u16string_view View() const { return Text::ViewOf(data_.text); }

  // The object, property object or host object, if it is a `T`; null otherwise.
  template <std::derived_from<Cell> T>
  T* As() const {
    if (kind_ != KindOf<T>()) return nullptr;
    if constexpr (std::same_as<T, ObjectValue> || std::same_as<T, ExternalProperty> || std::same_as<T, HostObject>) {
      return static_cast<T*>(data_.cell);
    } else if constexpr (requires {
                           typename T::TaggedClass;
                           requires std::same_as<T, typename T::TaggedClass>;
                         }) {
      return T::HasTag(*data_.cell, T::kTag) ? static_cast<T*>(data_.cell) : nullptr;
    } else {
      return dynamic_cast<T*>(data_.cell);
    }
  }
  // Whether ending it lets go of a count: a text's or a cell's.
  bool Counted() const { return kind_ >= Kind::Text; }
  friend Cell* CellOf(const Value& value) { return value.kind_ > Kind::Text ? value.data_.cell : nullptr; }

  Signal signal() const { return signal_; }
  void SetSignal(Signal signal) { signal_ = signal; }
  Value WithSignal(Signal signal) && {
    signal_ = signal;
    return std::move(*this);
  }

 private:
  union Data {
    std::int64_t whole = 0;
    double number;
    Text::Data* text;
    Cell* cell;
  };

  Value(Kind kind, Data data) : kind_(kind), data_(data) {}

  template <typename T>
  static constexpr Kind KindOf() {
    if constexpr (std::is_base_of_v<ObjectValue, T>) {
      return Kind::Object;
    } else {
      static_assert(std::is_base_of_v<ExternalProperty, T> || std::is_base_of_v<HostObject, T>);
      return std::is_base_of_v<ExternalProperty, T> ? Kind::Property : Kind::Host;
    }
  }

  [[gnu::always_inline]] void Retain() const noexcept {
    if (kind_ > Kind::Text) {
      data_.cell->Retain();
    } else if (kind_ == Kind::Text) {
      Text::Retain(data_.text);
    }
  }

  Kind kind_ = Kind::Null;
  Signal signal_ = Signal::None;
  Data data_;
};

using ValueList = MeteredVector<Value>;
using Arguments = std::span<const Value>;

}  // namespace quorvel::script
