/*
 * Reads and writes named members, indexed elements and text characters of script values, and walks
 * collections. A named read climbs from the value along prototype links until a member answers,
 * while a named write touches only the target itself. `AccessValue` sends member places down those
 * two paths and handles indexed places on its own. `Enumerator` shares `ElementsOf` with it, so
 * both see arrays and host lists alike. The `hint` passed by reference lets a repeated lookup
 * begin where the last one ended.
 */
#include "script/runtime/access.h"

#include "script/runtime/conversions.h"
#include "script/runtime/host_interop.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

constexpr int kStepsPerCopiedMember = 8;

// The constructor whose prototype answers for a value that has no members of its own.
AbstractFunctionObject* ConstructorFor(const BuiltinConstructors& builtins, const Value& value) {
  if (value.IsText()) return builtins.StringFunction.get();
  if (value.IsPrimitiveNumber()) return builtins.NumberFunction.get();
  if (value.IsBoolean()) return builtins.BooleanFunction.get();
  // A host list borrows the arrays' prototype. Null tells `FindProperty` that no prototype is left
  // to climb to, so it turns to `GetPropertyOfHost`.
  return value.As<HostList>() ? builtins.ArrayFunction.get() : nullptr;
}

Value GetPropertyOfHost(ScriptContext& context, const Value& target, const Name& name) {
  if (auto* dictionary = target.As<HostDictionary>()) {
    const Value* entry = dictionary->Entries.Find(name);
    return entry ? *entry : Value();
  }
  auto* host = target.As<HostObject>();
  return host && context.Srm().HasMode(AllowDirectAccess) ? ReadHostMember(context, *host, name) : Value();
}

// The pointer leads into the list that the value holds, so it must not outlive that value. Null
// means that the value has no elements to index.
const ValueList* ElementsOf(const Value& value) {
  if (const auto* array = value.As<ArrayObject>()) return &array->List();
  const auto* list = value.As<HostList>();
  return list ? &list->Elements : nullptr;
}

}  // namespace

Value PropertyAccessHelper::FindProperty(ScriptContext& context, const Value& target, const Name& name,
                                         std::uint32_t& hint) {
  CycleDetector path;
  // Each link stays held by the object before it, which the caller holds, while nothing runs.
  Value held;
  for (const Value* current = &target;;) {
    ObjectValue* object = current->As<ObjectValue>();
    if (object && !object->ComputesMembers()) {
      if (const Value* stored = object->Members.Find(name, hint)) {
        // This and the getter below use the object where the member was found, not `target`: an
        // object whose prototype is an array reads that array's length.
        if (IsArrayLength(*current, *stored)) return static_cast<ArrayObject*>(object)->Length();
        // A getter that gives null ends the search too.
        if (auto* property = stored->As<ExternalProperty>()) return property->GetNativeValue(object);
        // Only a member that holds null counts as missing.
        if (!stored->IsNull()) return *stored;
      }
    } else if (object) {
      // Its reader is host code, which may let go of the links that hold this object.
      held = *current;
      if (Value member = object->ReadOwnProperty(name, hint); !member.IsNull()) return member;
      // The reader gave null for a name that is stored with something other than null, so null is
      // the answer and the prototypes are not asked.
      if (const Value* stored = object->Members.Find(name, hint); stored && !stored->IsNull()) return {};
    } else if (name == KEY_LENGTH && (current->IsText() || current->As<HostList>())) {
      return static_cast<int>(current->IsText() ? current->View().size() : ElementsOf(*current)->size());
    }
    // An object climbs by its own "__proto__". A text or number enters the chain at its
    // constructor's "prototype" and goes on from there as an object.
    ObjectValue* link_holder = object ? object : ConstructorFor(context.Srm().Builtins(), *current);
    // A "__proto__" that holds null or a host value ends up here too. The copy keeps the value
    // held during the read, whatever becomes of the link.
    if (!link_holder) return GetPropertyOfHost(context, Value(*current), name);
    const Value* next = link_holder->Members.Find(object ? KEY_PROTO : KEY_PROTOTYPE);
    // Links are compared by address. If two objects name each other as prototype, the fourth link
    // checked matches the mark and ends the walk, after three charged steps.
    if (!next || path.Revisits(*next)) return {};
    current = next;
  }
}

// Looks no further than the first prototype. A name kept higher up gives null and is left to
// `GetProperty`.
const Value* PropertyAccessHelper::TextMemberAt(ScriptContext& context, const Name& name, std::uint32_t& hint) {
  // A text's length is its own.
  if (name == KEY_LENGTH) return nullptr;
  // Where the texts' constructor keeps its prototype; the same in every machine.
  static std::uint32_t link_hint = 0;
  const Value* link = context.Srm().Builtins().StringFunction->Members.Find(KEY_PROTOTYPE, link_hint);
  ObjectValue* prototype = UncomputedPrototype(link);
  return prototype ? FollowedToPlain(prototype->Members.Find(name, hint)) : nullptr;
}

void PropertyAccessHelper::SetProperty(ScriptContext& context, const Value& target, const Name& name,
                                       const Value& value, std::uint32_t& hint) {
  if (auto* object = target.As<ObjectValue>()) {
    Value* member = object->Members.Find(name, hint);
    // A setter stored in the object itself goes before `SetOwnProperty`. One in a prototype is not
    // consulted.
    if (auto* property = member ? member->As<ExternalProperty>() : nullptr)
      return property->SetNativeValue(object, value);
    if (object->ComputesMembers()) {
      object->SetOwnProperty(name, value);
    } else if (member) {
      *member = value;
    } else {
      // As `SetOwnProperty` adds it, which only an object that computes its members overrides.
      object->Members.AddMissing(name, value);
    }
  } else if (auto* dictionary = target.As<HostDictionary>()) {
    dictionary->Entries.Set(name, value);
  } else if (auto* host = target.As<HostObject>(); host && context.Srm().HasMode(AllowDirectAccess)) {
    WriteHostMember(context, *host, name, value);
  }
}

void CombineObject(ScriptContext& context, const Value& target, ObjectValue& source) {
  for (const Name& name : source.MemberNames()) {
    // Charged before the copy is made: five members cost 40 steps, besides what the reads and
    // writes charge.
    Meter::Charge(kStepsPerCopiedMember);
    PropertyAccessHelper::SetProperty(context, target, name, source.GetOwnProperty(name));
  }
}

Value AccessValue::Get(ScriptContext& context, std::uint32_t& hint) const {
  if (kind == Kind::PropertyAccess) return PropertyAccessHelper::GetProperty(context, target, identifier, hint);
  if (kind == Kind::ArrayAccess) {
    // `ArrayAccess` requires a target that is an array or a host list, since the pointer is not
    // checked.
    const ValueList& elements = *ElementsOf(target);
    return index >= 0 && index < std::ssize(elements) ? elements[index] : Value();
  }
  if (kind == Kind::None) return target;
  if (index < 0 || index >= std::ssize(target.View())) return {};
  // The texts' constructor receives a text of one character: index 1 of "abc" passes "b".
  return context.CreateNewObject(*context.Srm().Builtins().StringFunction, true,
                                 ValueList{Text(target.View().substr(index, 1))});
}

void AccessValue::Set(ScriptContext& context, const Value& value, std::uint32_t& hint) const {
  if (kind == Kind::PropertyAccess) return PropertyAccessHelper::SetProperty(context, target, identifier, value, hint);
  // Assigning to a character of a text, or to no place, does nothing.
  if (kind != Kind::ArrayAccess) return;
  if (auto* array = target.As<ArrayObject>()) return array->SetAt(index, value);
  ValueList& elements = target.As<HostList>()->Elements;
  // A host list does not grow here: with three elements, writing index 3 throws, while reading it
  // gives an empty value. For arrays, `SetAt` decides.
  if (index < 0 || index >= std::ssize(elements)) throw QelScriptRuntimeException("Index is outside the list.");
  elements[index] = value;
}

Enumerator::Enumerator(Value collection) : collection_(std::move(collection)) {
  std::vector<Name> names;
  if (const auto* string = collection_.As<StringObject>()) {
    collection_ = string->String;
  } else if (const auto* dictionary = collection_.As<HostDictionary>()) {
    names = dictionary->Entries.Names();
  } else if (const auto* object = collection_.As<ObjectValue>(); object && !collection_.As<ArrayObject>()) {
    names = object->MemberNames();
  }
  names_.assign(names.begin(), names.end());
}

std::optional<Value> Enumerator::Next() {
  const std::size_t position = position_++;
  if (const ValueList* elements = ElementsOf(collection_)) {
    // The size is read anew at each call, so elements appended before the walk ends are visited
    // too.
    if (position < elements->size()) return (*elements)[position];
  } else if (collection_.IsText()) {
    if (position < collection_.View().size()) return Value::Character(collection_.View()[position]);
  } else if (position < names_.size()) {
    return names_[position].text();
  }
  return std::nullopt;
}

}  // namespace quorvel::script
