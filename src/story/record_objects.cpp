/*
 * Shows the game's records to scripts as objects whose properties read and write the record
 * directly. Building a JsRecord picks the Define overload for its record type, which binds each
 * script name to a field, a method or a setter through Properties. The bindings keep a plain
 * pointer, so a record must outlive the use of its object.
 */
#include "story/record_objects.h"

#include <functional>
#include <type_traits>

#include "engine/base/format.h"
#include "script/runtime/conversions.h"
#include "script/runtime/errors.h"

namespace quorvel::script {
namespace {

// Defines the properties of one object. `read` is a field or anything callable on the record.
template <class Record>
struct Properties {
  void ReadOnly(const char* name, auto read) const { object.DefineProperty(name, Getter(read)); }

  // `write` is the record's own setter, which bounds the value, or a field, which takes any.
  void Writable(const char* name, auto read, auto write) const {
    // Captures the record and not `this`, because the Properties object is a temporary that is
    // gone once the constructor ends.
    object.DefineProperty(name, Getter(read), [record = record, name, write](const Value& value) {
      const std::optional<int> number = TryConvertToInt32(value);
      // Thrown before the record is touched, so a failed assignment leaves the old value.
      if (!number) throw QelScriptRuntimeException(Format("Property '{0}' takes a whole number.", name));
      // Decided at compile time, since a setter is called and a field assigned, and neither form
      // compiles for the other.
      if constexpr (std::is_member_function_pointer_v<decltype(write)>) {
        (record->*write)(*number);
      } else {
        record->*write = *number;
      }
    });
  }
  void Unbounded(const char* name, int Record::*field) const { Writable(name, field, field); }

  std::function<Value()> Getter(auto read) const {
    // std::invoke takes fields, methods and lambdas alike. It runs at each access, so scripts see
    // the current value and not that of the object's creation.
    return [record = record, read] { return Value(std::invoke(read, *record)); };
  }

  ObjectValue& object;
  Record* record;
};

// Where a name has a "_base" twin, only the twin can be set, and it reads the field behind it.
void Define(const Properties<DataHero>& hero) {
  hero.ReadOnly("id", &DataHero::id);
  hero.ReadOnly("name", &DataHero::Name);
  hero.ReadOnly("groupid", &DataHero::groupid);
  hero.ReadOnly("cityid", &DataHero::cityid);
  hero.ReadOnly("state", [](const DataHero& record) { return static_cast<int>(record.state); });
  hero.ReadOnly("wu", &DataHero::WU);
  hero.Writable("wu_base", &DataHero::wu, &DataHero::SetWU_base);
  hero.ReadOnly("zhi", &DataHero::Zhi);
  hero.Writable("zhi_base", &DataHero::zhi, &DataHero::SetZhi_base);
  hero.ReadOnly("zheng", &DataHero::Zheng);
  hero.Writable("zheng_base", &DataHero::zheng, &DataHero::SetZheng_base);
  hero.ReadOnly("mei", &DataHero::Mei);
  hero.Writable("mei_base", &DataHero::mei, &DataHero::SetMei_base);
  hero.Writable("zhong", &DataHero::zhong, &DataHero::SetZhong);
  hero.Writable("solider", &DataHero::soldier, &DataHero::SetShibing);  // stories rely on this spelling
  hero.Writable("xunlian", &DataHero::xunlian, &DataHero::SetXunlian);
  hero.Writable("shiqi", &DataHero::shiqi, &DataHero::SetShiqi);
  hero.Writable("yongming", &DataHero::yongming, &DataHero::SetYongming);
  hero.Writable("exp", &DataHero::exp, &DataHero::SetExp);
}

// Script names and fields differ in places: "fangzai" is `zhishui` and "zhong" is `minzhong`.
// Stories use the names in quotes, so a field may be renamed but not those.
void Define(const Properties<DataCity>& city) {
  city.ReadOnly("id", &DataCity::id);
  city.ReadOnly("name", &DataCity::Name);
  city.ReadOnly("groupid", &DataCity::m_groupid);
  city.Unbounded("shangye", &DataCity::shangye);
  city.Unbounded("nongye", &DataCity::nongye);
  city.Unbounded("chengfang", &DataCity::chengfang);
  city.Unbounded("fangzai", &DataCity::zhishui);
  city.Writable("zhong", &DataCity::minzhong, &DataCity::SetMinzhong);
  city.Writable("yubei", &DataCity::yubei, &DataCity::SetYubeishibing);
}

void Define(const Properties<DataGroup>& group) {
  group.ReadOnly("id", &DataGroup::id);
  group.ReadOnly("masterid", &DataGroup::masterid);
  // Scripts get 0 when Canmou() gives nobody, so the value is a number in either case.
  group.ReadOnly("junshiid", [](const DataGroup& record) { return record.Canmou() ? record.Canmou()->id : 0; });
  group.ReadOnly("shengwang", &DataGroup::Shengwang);
  group.Unbounded("shengwang_base", &DataGroup::shengwangbase);
  group.Writable("gold", &DataGroup::gold, &DataGroup::SetJin);
  group.Writable("food", &DataGroup::food, &DataGroup::SetLiang);
  group.Unbounded("cmd", &DataGroup::m_cmdnum);
  group.ReadOnly("isplayer", &DataGroup::isplayer);
}

void Define(const Properties<DataItem>& item) {
  item.ReadOnly("id", &DataItem::id);
  item.ReadOnly("name", &DataItem::Name);
  item.ReadOnly("heroid", &DataItem::heroid);
  item.ReadOnly("cityid", &DataItem::cityid);
}

void Define(const Properties<DataRelation>& relation) {
  relation.Writable("hate", &DataRelation::hate, &DataRelation::SetHate);
  relation.Writable("month", &DataRelation::jmm, &DataRelation::SetJmm);
}

}  // namespace

template <class Record>
JsRecord<Record>::JsRecord(Record* shown) : record(shown) {
  // Without a record no property is defined, so no getter can follow a null pointer.
  if (record) Define(Properties<Record>{*this, record});
}

// The constructor's body is visible only here, so a new record type needs a line here as well as
// its own Define.
template class JsRecord<DataHero>;
template class JsRecord<DataCity>;
template class JsRecord<DataGroup>;
template class JsRecord<DataItem>;
template class JsRecord<DataRelation>;

}  // namespace quorvel::script
