#pragma once

#include <optional>
#include <vector>

#include "script/runtime/context.h"

namespace quorvel::script {

// The one place that decides how a named property of any value is read and written.
struct PropertyAccessHelper {
  // Follows "__proto__" past members that are missing or null, and stops if the chain runs in a circle.
  // `hint` is where the name was found last, in the object or in its prototype; it is tried before any search.
  [[gnu::always_inline]] static Value GetProperty(ScriptContext& context, const Value& target, const Name& name,
                                                  std::uint32_t& hint) {
    if (ObjectValue* object = target.As<ObjectValue>(); object && !object->ComputesMembers()) {
      if (const Value* stored = object->Members.FindAt(name, hint)) {
        if (IsPlain(*stored)) return *stored;
        if (IsArrayLength(target, *stored)) return static_cast<ArrayObject*>(object)->Length();
      } else if (const Value* inherited = InheritedAt(*object, name, hint)) {
        return *inherited;
      }
    }
    return FindProperty(context, target, name, hint);
  }
  // What `GetProperty` reads where `hint` says, in the object or in its prototype, if it is read as it is stored,
  // charged as `GetProperty` charges it; null otherwise, and then nothing has been charged. Nothing runs.
  [[gnu::always_inline]] static const Value* StoredAt(const Value& target, const Name& name, std::uint32_t hint) {
    ObjectValue* object = target.As<ObjectValue>();
    if (!object || object->ComputesMembers()) return nullptr;
    if (const Value* stored = object->Members.FindAt(name, hint)) return IsPlain(*stored) ? stored : nullptr;
    return InheritedAt(*object, name, hint);
  }
  // The same, where `lacking` is a shape (`Shapes`) of tables that lack the name, as a call site learns it: an object
  // of that shape is not searched for the name before its prototype is.
  [[gnu::always_inline]] static const Value* StoredAt(const Value& target, const Name& name, std::uint32_t hint,
                                                      std::uint32_t& lacking) {
    ObjectValue* object = target.As<ObjectValue>();
    if (!object || object->ComputesMembers()) return nullptr;
    if (!object->Members.HasShape(lacking)) {
      if (const Value* stored = object->Members.FindAt(name, hint)) return IsPlain(*stored) ? stored : nullptr;
      if (Holds(*object, name)) return nullptr;
      if (const std::uint32_t shape = object->Members.Shape(); shape != Shapes::kNone) lacking = shape;
    }
    return PrototypeMemberAt(*object, name, hint);
  }
  // The object's own member where `hint` says, if it is read as it is stored; null otherwise. Nothing runs.
  [[gnu::always_inline]] static const Value* PlainMemberAt(const Value& target, const Name& name, std::uint32_t hint) {
    ObjectValue* object = target.As<ObjectValue>();
    if (!object || object->ComputesMembers()) return nullptr;
    const Value* stored = object->Members.FindAt(name, hint);
    return stored && IsPlain(*stored) ? stored : nullptr;
  }
  // An array's own "length" where `hint` says, as `GetProperty` reads it, without its getter; -1 otherwise.
  [[gnu::always_inline]] static int ArrayLengthAt(const Value& target, const Name& name, std::uint32_t hint) {
    auto* array = target.As<ArrayObject>();
    if (!array) return -1;
    const Value* stored = array->Members.FindAt(name, hint);
    return stored && stored->As<ExternalProperty>() == ArrayObject::LengthProperty() ? array->Length() : -1;
  }
  // The object's own member where `hint` says, if a value assigned to it is stored there as it is: as `SetProperty`
  // would store it, without a search. Null otherwise.
  [[gnu::always_inline]] static Value* WritableAt(const Value& target, const Name& name, std::uint32_t hint) {
    ObjectValue* object = target.As<ObjectValue>();
    if (!object || object->ComputesMembers()) return nullptr;
    Value* stored = object->Members.FindAt(name, hint);
    return stored && stored->kind() != Value::Kind::Property ? stored : nullptr;
  }
  // What `GetProperty` reads for a text where the texts' prototype holds `name` as it is stored; null otherwise, and
  // then nothing has been charged. `hint` as there.
  static const Value* TextMemberAt(ScriptContext& context, const Name& name, std::uint32_t& hint);
  static Value GetProperty(ScriptContext& context, const Value& target, const Name& name) {
    std::uint32_t hint = 0;
    return GetProperty(context, target, name, hint);
  }
  // Never follows "__proto__". `hint` is where the name was found last in the object, tried before any search.
  static void SetProperty(ScriptContext& context, const Value& target, const Name& name, const Value& value,
                          std::uint32_t& hint);
  static void SetProperty(ScriptContext& context, const Value& target, const Name& name, const Value& value) {
    std::uint32_t hint = 0;
    SetProperty(context, target, name, value, hint);
  }

 private:
  // A method, found where it was last time in the prototype, when the object itself, whose members are not
  // computed, has never had that name.
  [[gnu::always_inline]] static const Value* InheritedAt(ObjectValue& object, const Name& name, std::uint32_t hint) {
    if (Holds(object, name)) return nullptr;
    return PrototypeMemberAt(object, name, hint);
  }
  // Whether the object holds the name itself. A name whose bit it shares with one of the object's own is looked for
  // there, as the walk would.
  [[gnu::always_inline]] static bool Holds(ObjectValue& object, const Name& name) {
    return object.Members.MayHold(name) && object.Members.Holds(name);
  }
  // The rest of `InheritedAt`, for an object that does not hold the name itself.
  [[gnu::always_inline]] static const Value* PrototypeMemberAt(ObjectValue& object, const Name& name,
                                                               std::uint32_t hint) {
    // The first member of most objects, and the second of a list, after its length.
    const Value* link = object.Members.FindAt(KEY_PROTO, 0);
    if (!link) link = object.Members.FindAt(KEY_PROTO, 1);
    ObjectValue* prototype = UncomputedPrototype(link);
    return prototype ? FollowedToPlain(prototype->Members.FindAt(name, hint)) : nullptr;
  }
  // The prototype that `link` holds, if its members are not computed; null otherwise.
  [[gnu::always_inline]] static ObjectValue* UncomputedPrototype(const Value* link) {
    ObjectValue* prototype = link ? link->As<ObjectValue>() : nullptr;
    return prototype && !prototype->ComputesMembers() ? prototype : nullptr;
  }
  // A member found in a prototype, if it is read as it is stored, charged for the link followed as the full walk
  // charges it; null otherwise, and then nothing is charged.
  [[gnu::always_inline]] static const Value* FollowedToPlain(const Value* stored) {
    if (!stored || !IsPlain(*stored)) return nullptr;
    Meter::Charge(1);
    return stored;
  }
  // A member that is read as it is stored: neither missing nor computed.
  [[gnu::always_inline]] static bool IsPlain(const Value& member) {
    return member.kind() != Value::Kind::Null && member.kind() != Value::Kind::Property;
  }
  // An array's own "length", which needs no call of its getter.
  [[gnu::always_inline]] static bool IsArrayLength(const Value& target, const Value& member) {
    return member.kind() == Value::Kind::Property && member.As<ExternalProperty>() == ArrayObject::LengthProperty() &&
           target.As<ArrayObject>();
  }
  // The whole walk, for whatever the guesses above do not settle.
  static Value FindProperty(ScriptContext& context, const Value& target, const Name& name, std::uint32_t& hint);
};

// Assigns each of the source's members to the target.
void CombineObject(ScriptContext& context, const Value& target, ObjectValue& source);

// What `a.b`, `a[i]` and `s[i]` name: a place that can be read and written.
struct AccessValue {
  enum class Kind : std::uint8_t {
    None,  // no place, only the value in `target`
    PropertyAccess,
    ArrayAccess,
    StringAccess,
  };

  // `hint` serves a member as `PropertyAccessHelper` uses it.
  Value Get(ScriptContext& context, std::uint32_t& hint) const;
  void Set(ScriptContext& context, const Value& value, std::uint32_t& hint) const;

  Kind kind = Kind::None;
  Value target;
  Name identifier;
  int index = 0;
};

// Notices that a walk along "__proto__" has come back to a link that it has followed.
class CycleDetector {
 public:
  bool Revisits(const Value& stored_link) {
    if (&stored_link == marked_) return true;
    // Moving the mark at every power of two finds any cycle without remembering the path.
    if (++steps_; (steps_ & (steps_ - 1)) == 0) marked_ = &stored_link;
    Meter::Charge(1);
    return false;
  }

 private:
  const Value* marked_ = nullptr;
  std::size_t steps_ = 0;
};

// Walks a collection: a list's elements, a text's characters, or the names that an object had at the start.
// Any other value has no items.
class Enumerator {
 public:
  explicit Enumerator(Value collection);
  std::optional<Value> Next();

 private:
  Value collection_;
  MeteredVector<Name> names_;
  std::size_t position_ = 0;
};

}  // namespace quorvel::script
