#pragma once

#include "core/records/story.h"
#include "script/runtime/objects.h"

namespace quorvel::script {

// A script's view of one record: its properties read and write the record itself. One that a script made with `new`
// has no record and no properties.
template <class Record>
class JsRecord final : public ObjectValue {
 public:
  explicit JsRecord(Record* shown);

  Record* const record;
};

using JsHero = JsRecord<DataHero>;
using JsCity = JsRecord<DataCity>;
using JsGroup = JsRecord<DataGroup>;
using JsItem = JsRecord<DataItem>;
using JsRelation = JsRecord<DataRelation>;

}  // namespace quorvel::script
