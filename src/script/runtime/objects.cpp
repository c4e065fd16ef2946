/*
 * Implements script objects over a member table, with computed members kept in that table as
 * property objects that run a getter or setter. Reading a member runs its getter, while fetching
 * it raw gives a property tied to its holder. Arrays keep their elements in a separate list and
 * share one length property, and their size changes are checked against the length limit before
 * the list is touched. Longer operations charge the step meter in proportion to the elements they
 * handle.
 */
#include "script/runtime/objects.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "script/runtime/conversions.h"
#include "script/runtime/errors.h"
#include "script/runtime/functions.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {
namespace {

constexpr int kFirstYear = 1900;  // of std::tm

// Numbers match by value, and NaN matches NaN, but a character matches only another character: the
// character with code 97 is not found by the number 97.
bool ElementEquals(const Value& element, const Value& wanted) {
  if (element.IsPrimitiveNumber() && wanted.IsPrimitiveNumber()) {
    const bool same_sort = (element.kind() == Value::Kind::Character) == (wanted.kind() == Value::Kind::Character);
    return same_sort &&
           (element.Number() == wanted.Number() || (std::isnan(element.Number()) && std::isnan(wanted.Number())));
  }
  // A string object in the array is compared by its text with the text of whatever is wanted, so
  // this comes before the test of kinds.
  if (const auto* string = element.As<StringObject>()) return TextsEqual(string->String.View(), ToText(wanted).View());
  if (element.kind() != wanted.kind()) return false;
  if (element.IsText()) return TextsEqual(element.View(), wanted.View());
  // Objects match by identity, so two separate arrays with equal elements differ.
  return element.IsTrue() == wanted.IsTrue() && CellOf(element) == CellOf(wanted);
}

void AppendArray(TextBuilder& text, const ArrayObject& array) {
  // Lives through the whole level, including the recursion below, which has no other check for an
  // array that contains itself.
  const ValueNesting nesting;
  text.Append(u"[");
  for (int i = 0; i < array.Length(); ++i) {
    if (i > 0) text.Append(u", ");
    const Value element = array.At(i);
    // Inner arrays write into the same builder, with null as a word: an array holding null and an
    // empty array gives "[undefined, []]".
    if (const auto* inner = element.As<ArrayObject>()) {
      AppendArray(text, *inner);
    } else {
      text.Append(element.IsNull() ? KEY_UNDEFINED : ToText(element).View());
    }
  }
  text.Append(u"]");
}

}  // namespace

ObjectValue::ObjectValue(Tag tag) : tag_(tag) {}
ObjectValue::~ObjectValue() = default;

Value ObjectValue::GetOwnProperty(const Name& name) {
  const Value* member = Members.Find(name);
  if (!member) return {};
  if (auto* property = member->As<ExternalProperty>()) {
    // A function's prototype not made yet is made now, as every reader expects the object itself.
    if (property == FunctionObject::PendingPrototype()) return property->GetNativeValue(this);
    // A raw copy may end up in another object, so it must remember this one as its holder.
    return property->BoundTo(*this);
  }
  return *member;
}

Value ObjectValue::ReadOwnProperty(const Name& name, std::uint32_t& hint) {
  const Value* member = Members.Find(name, hint);
  if (!member) return {};
  // Unlike `GetOwnProperty`, this runs the getter and gives its result, with this object as
  // holder.
  if (auto* property = member->As<ExternalProperty>()) return property->GetNativeValue(this);
  return *member;
}

void ObjectValue::DefineProperty(const Name& name, std::function<Value()> getter,
                                 std::function<void(const Value&)> setter) {
  ExternalProperty::Getter get;
  ExternalProperty::Setter set;
  // The holder is dropped, as these functions take none. An empty function stays empty, so without
  // a setter a write to the property does nothing.
  if (getter) get = [getter = std::move(getter)](ObjectValue&) { return getter(); };
  if (setter) set = [setter = std::move(setter)](ObjectValue&, const Value& value) { setter(value); };
  Members.Set(name, MakeRef<ExternalProperty>(std::move(get), std::move(set)));
}

std::vector<Name> ObjectValue::MemberNames() const {
  std::vector<Name> names = Members.Names();
  std::erase_if(names, [](const Name& name) { return name == KEY_PROTO || name == KEY_ARGS; });
  return names;
}

std::string ObjectValue::TypeName() const { return Constructor ? Constructor->FunName.Utf8() : "Object"; }

Text ObjectValue::ToString() { return Text("[object " + TypeName() + "]"); }

std::string ObjectValue::DumpObject() {
  const std::vector<Name> names = Members.Names();
  if (names.empty()) return TypeName();
  const Value self = this;
  const bool wrapper =
      self.As<ArrayObject>() || self.As<StringObject>() || self.As<NumberObject>() || self.As<BooleanObject>();
  std::string dump = Format(wrapper ? "[object {0}: {1}]\n" : "[object {0}]\n", TypeName(), ToString().Utf8());
  for (const Name& name : names) {
    if (name == KEY_PROTO) continue;
    const Value member = GetOwnProperty(name);
    dump += Format("  {0,-20}: {1}\n", name.Utf8(), member.IsNull() ? "null" : ToText(member).Utf8());
  }
  return dump;
}

void ObjectValue::VisitReferences(ReferenceVisitor& visit) {
  Members.VisitReferences(visit);
  visit(Constructor);
}

Value ExternalProperty::GetNativeValue(ObjectValue* holder) {
  // The getter may remove or replace this very member, which could drop the last reference to the
  // property while its function still runs.
  const Ref<ExternalProperty> keep_alive = this;
  // A bound holder wins over the one passed. An unbound property needs `holder`, which is
  // dereferenced here.
  return getter_ ? getter_(holder_ ? *holder_ : *holder) : Value();
}

void ExternalProperty::SetNativeValue(ObjectValue* holder, const Value& value) {
  const Ref<ExternalProperty> keep_alive = this;
  if (setter_) setter_(holder_ ? *holder_ : *holder, value);
}

Ref<ExternalProperty> ExternalProperty::BoundTo(ObjectValue& holder) {
  if (holder_) return this;
  // A copy, because the original may serve many objects: binding the shared array length in place
  // would make each array report the length of the first one bound.
  auto bound = MakeRef<ExternalProperty>(getter_, setter_);
  bound->holder_ = &holder;
  return bound;
}

namespace {

const Ref<ExternalProperty>& SharedArrayLength() {
  // Both functions cast the holder unchecked, so this property must only run with an array as its
  // holder.
  static const auto length =
      MakeRef<ExternalProperty>([](ObjectValue& holder) { return static_cast<ArrayObject&>(holder).Length(); },
                                [](ObjectValue& holder, const Value& value) {
                                  auto& array = static_cast<ArrayObject&>(holder);
                                  array.SetLength(GetLongValue(value, array.Length()));
                                });
  return length;
}

}  // namespace

ArrayObject::ArrayObject(Arguments elements) : ObjectValue(kTag), list_(elements.begin(), elements.end()) {
  length_property_ = SharedArrayLength().get();
  Members.Set(KEY_LENGTH, SharedArrayLength());
}

int ArrayObject::IndexOf(const Value& value) const {
  for (int i = 0; i < Length(); ++i) {
    // Spent before each comparison, so a match at index 4 costs 5.
    Budget::Spend(1);
    if (ElementEquals(At(i), value)) return i;
  }
  return -1;
}

void ArrayObject::SetLength(std::int64_t length) {
  if (length < 0) throw QelScriptRuntimeException("Array length cannot be negative.");
  CheckArrayLength(length);
  // Charges the change in size, before it happens: going from 3 elements to 10, or back, costs 7.
  Meter::Charge(std::abs(length - Length()));
  list_.resize(length);
}

void ArrayObject::SetAt(int index, Value value) {
  if (index < 0) throw QelScriptRuntimeException("Array index cannot be negative.");
  // Writing index 5 of a 2-element array makes its length 6, with nulls at 2 to 4. The sum is
  // 64-bit so that the largest index does not overflow before the length is checked.
  if (index >= Length()) SetLength(std::int64_t{index} + 1);
  list_[index] = std::move(value);
}

void ArrayObject::Add(Value value) {
  CheckArrayLength(list_.size() + 1);
  list_.push_back(std::move(value));
}

void ArrayObject::Splice(int start, int count, Arguments inserted) {
  // The caller must keep `start` and `count` within the list, as neither is checked here.
  CheckArrayLength(list_.size() - count + inserted.size());
  // Half of the elements from `start` on plus those inserted: in a list of 10, putting 3 at index
  // 4 costs (10 - 4 + 3) / 2 = 4.
  Meter::Charge((list_.size() - start + inserted.size()) / 2);
  const auto place = list_.erase(list_.begin() + start, list_.begin() + start + count);
  list_.insert(place, inserted.begin(), inserted.end());
}

void ArrayObject::AppendAll(Arguments added) {
  CheckArrayLength(list_.size() + added.size());
  Meter::Charge(added.size() / 2);
  if (added.size() == 1) {
    list_.push_back(added.front());
  } else {
    list_.insert(list_.end(), added.begin(), added.end());
  }
}

void ArrayObject::Replace(ValueList&& elements) {
  // A different size needs elements erased and inserted, and `Splice` does its own check and
  // charge.
  if (elements.size() != list_.size()) return Splice(0, Length(), elements);
  CheckArrayLength(elements.size());
  // The same charge as that splice would make, so 6 elements over 6 cost 6 either way.
  Meter::Charge((list_.size() + elements.size()) / 2);
  std::ranges::move(elements, list_.begin());
}

Text ArrayObject::ToString() {
  TextBuilder text;
  AppendArray(text, *this);
  return text.Build();
}

void ArrayObject::VisitReferences(ReferenceVisitor& visit) {
  ObjectValue::VisitReferences(visit);
  // A quarter step per element, rounded down: 7 elements cost 1.
  Meter::Charge(list_.size() / 4);
  for (Value& element : list_) visit(element);
}

StringObject::StringObject(Text text) : ObjectValue(kTag), String(std::move(text)) {
  // One property serves every string object. It has no setter, and the text is const, so the
  // length cannot change.
  static const auto length = MakeRef<ExternalProperty>(
      [](ObjectValue& holder) { return static_cast<int>(static_cast<StringObject&>(holder).String.size()); });
  Members.Set(KEY_LENGTH, length);
}

Text NumberObject::ToString() { return ToText(Number); }

DateObject::DateObject(WallTime time) : DateTime(time) {
  constexpr int kMillisecondsPerSecond = 1000;
  constexpr int kStepsPerDate = 100;
  Meter::Charge(kStepsPerDate);
  // Converted once. `DateTime` is const, so the results captured by the getters below cannot go
  // stale.
  const std::tm local = ToLocalTime(time);
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // Months count from 1 here, so January's `tm_mon` of 0 gives 1, while `getDay` keeps 0 for
  // Sunday. All but the last two are local time.
  const std::pair<const char*, Value> getters[] = {
      {"getFullYear", local.tm_year + kFirstYear},
      {"getMonth", local.tm_mon + 1},
      {"getDate", local.tm_mday},
      {"getDay", local.tm_wday},
      {"getHours", local.tm_hour},
      {"getMinutes", local.tm_min},
      {"getSeconds", local.tm_sec},
      {"getMilliseconds", static_cast<int>(milliseconds % kMillisecondsPerSecond)},
      {"getTime", Value::Long(milliseconds)},
  };
  for (const auto& getter : getters) {
    DefineFunction(*this, getter.first,
                   [result = getter.second](ScriptContext&, const Value&, Arguments) { return result; });
  }
}

double DateObject::Ticks() const {
  // By way of microseconds, which a double still holds exactly.
  const auto since_1970 = std::chrono::duration_cast<std::chrono::microseconds>(DateTime.time_since_epoch());
  // 1,500 microseconds give 1.5; anything finer than a microsecond is cut off.
  return std::chrono::duration<double, std::milli>(since_1970).count();
}

Text DateObject::ToString() {
  static constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const std::tm local = ToLocalTime(DateTime);
  // The tables are indexed from 0, so `tm_mon` goes in without the 1 that `getMonth` adds.
  return Text(Format("{0}, {1:D2} {2} {3}", kDays[local.tm_wday], local.tm_mday, kMonths[local.tm_mon],
                     local.tm_year + kFirstYear));
}

Value DynamicPropertyObject::ReadOwnProperty(const Name& name, std::uint32_t& hint) {
  // With a getter, every name gives the same computed text, and neither the member table nor
  // `hint` is used.
  return getter_ ? Value(getter_()) : ObjectValue::ReadOwnProperty(name, hint);
}

void DynamicPropertyObject::SetOwnProperty(const Name& name, Value value) {
  // The setter takes the write whole: nothing is stored in `Members`.
  if (setter_) return setter_(name, value);
  ObjectValue::SetOwnProperty(name, std::move(value));
}

}  // namespace quorvel::script
