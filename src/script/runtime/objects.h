#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/wall_clock.h"
#include "script/runtime/member_table.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {

class AbstractFunctionObject;

inline const Name KEY_PROTOTYPE = "prototype";
inline const Name KEY_PROTO = "__proto__";
inline const Name KEY_ARGS = "__args__";
inline const Name KEY_LENGTH = "length";
inline const Name GLOBAL_VARIABLE_NAME = "script";
inline constexpr std::u16string_view KEY_UNDEFINED = u"undefined";

// The script object: own members in order, the function that made it, and its prototype as the member "__proto__".
class ObjectValue : public Cell {
 public:
  // Spares `Value::As` a dynamic_cast for the classes that the evaluators test all the time.
  enum class Tag : std::uint8_t { Other, Array, String, ScriptFunction, NativeFunction, Dynamic };
  static bool HasTag(const Cell& object, Tag tag) { return static_cast<const ObjectValue&>(object).tag_ == tag; }
  // Whether its own members are read and written other than through `Members`.
  bool ComputesMembers() const { return tag_ == Tag::Dynamic; }

  explicit ObjectValue(Tag tag = Tag::Other);
  ~ObjectValue() override;

  // The own member, or null. No getter or setter runs, and the prototype is not consulted.
  Value GetOwnProperty(const Name& name);
  virtual void SetOwnProperty(const Name& name, Value value) { Members.Set(name, std::move(value)); }
  bool HasOwnProperty(const Name& name) { return Members.Find(name) != nullptr; }
  bool RemoveOwnProperty(const Name& name) { return Members.Remove(name); }
  // The own member as a script reads it: through its getter, if it is a property object.
  virtual Value ReadOwnProperty(const Name& name, std::uint32_t& hint);

  // Adds a computed member. The functions may capture this object by pointer: it outlives their calls.
  void DefineProperty(const Name& name, std::function<Value()> getter, std::function<void(const Value&)> setter = {});

  // The names that scripts see when they walk the object.
  std::vector<Name> MemberNames() const;

  // The name of the constructor.
  std::string TypeName() const;
  virtual Text ToString();
  std::string DumpObject();

  void VisitReferences(ReferenceVisitor& visit) override;

  MemberTable Members;
  Ref<AbstractFunctionObject> Constructor;

 private:
  Tag tag_;
};

// A computed member. Its functions receive the object that holds it, so one property object serves a whole class.
class ExternalProperty final : public Cell {
 public:
  using Getter = std::function<Value(ObjectValue& holder)>;
  using Setter = std::function<void(ObjectValue& holder, const Value& value)>;

  explicit ExternalProperty(Getter getter, Setter setter = {})
      : getter_(std::move(getter)), setter_(std::move(setter)) {}

  // `holder` may be null for one that came from `BoundTo`.
  Value GetNativeValue(ObjectValue* holder = nullptr);
  void SetNativeValue(ObjectValue* holder, const Value& value);

  // What leaves the holder when a member is copied raw: it stays with that holder, and keeps it alive.
  Ref<ExternalProperty> BoundTo(ObjectValue& holder);

  void VisitReferences(ReferenceVisitor& visit) override { visit(holder_); }

 private:
  Getter getter_;
  Setter setter_;
  Ref<ObjectValue> holder_;
};

class ArrayObject final : public ObjectValue {
 public:
  using TaggedClass = ArrayObject;
  static constexpr Tag kTag = Tag::Array;

  explicit ArrayObject(Arguments elements = {});

  // The "length" member that every array holds until a script deletes it.
  static const ExternalProperty* LengthProperty() { return length_property_; }

  const ValueList& List() const { return list_; }
  int Length() const { return static_cast<int>(list_.size()); }
  // Null outside the array.
  Value At(int index) const { return index >= 0 && index < Length() ? list_[index] : Value(); }
  int IndexOf(const Value& value) const;

  // A negative index or length, or too many elements, is a script error.
  void SetLength(std::int64_t length);
  void SetAt(int index, Value value);
  void Add(Value value);
  // Removes `count` elements at `start` and puts `inserted`, which must not lie in this array, in their place.
  void Splice(int start, int count, Arguments inserted);
  // The same as a splice at the end, without erasing or moving anything. Inline for one element, as `push` adds.
  [[gnu::always_inline]] void Append(Arguments added) {
    if (added.size() == 1 && list_.size() < kMaxArrayLength) [[likely]] {
      list_.push_back(added.front());
      return;
    }
    AppendAll(added);
  }
  // One element, moved in where the array has room.
  [[gnu::always_inline]] void Append(Value&& added) {
    if (list_.size() < kMaxArrayLength) [[likely]] {
      list_.push_back(std::move(added));
      return;
    }
    AppendAll({&added, 1});
  }
  void AppendAll(Arguments added);
  // The same as a splice of all elements with `elements`, which it takes, moving them in where it can.
  void Replace(ValueList&& elements);

  Text ToString() override;
  void VisitReferences(ReferenceVisitor& visit) override;

 private:
  ValueList list_;
  static inline const ExternalProperty* length_property_ = nullptr;
};

class StringObject final : public ObjectValue {
 public:
  using TaggedClass = StringObject;
  static constexpr Tag kTag = Tag::String;

  explicit StringObject(Text text = {});
  Text ToString() override { return String; }

  const Text String;
};

class NumberObject final : public ObjectValue {
 public:
  explicit NumberObject(double number = 0) : Number(number) {}
  Text ToString() override;

  const double Number;
};

class BooleanObject final : public ObjectValue {
 public:
  explicit BooleanObject(bool boolean = false) : Boolean(boolean) {}

  const bool Boolean;
};

class DateObject final : public ObjectValue {
 public:
  explicit DateObject(WallTime time = WallClockNow());

  // Milliseconds since 1970 began, in UTC, with their fraction.
  double Ticks() const;
  double MillisecondsSince(const DateObject& other) const {
    return std::chrono::duration<double, std::milli>(DateTime - other.DateTime).count();
  }
  Text ToString() override;

  const WallTime DateTime;
};

// An object whose members the host computes.
class DynamicPropertyObject final : public ObjectValue {
 public:
  DynamicPropertyObject(std::function<void(const Name&, const Value&)> setter, std::function<Text()> getter)
      : ObjectValue(Tag::Dynamic), setter_(std::move(setter)), getter_(std::move(getter)) {}

  Value ReadOwnProperty(const Name& name, std::uint32_t& hint) override;
  void SetOwnProperty(const Name& name, Value value) override;

 private:
  std::function<void(const Name&, const Value&)> setter_;
  std::function<Text()> getter_;
};

}  // namespace quorvel::script
