#pragma once

#include <utility>

// Lists the stored fields of a record, once and in their stored order. Reading and writing (typed_json.h) and
// copying follow from the list:
//
//   QUORVEL_STORED_FIELDS(DataRes, STORED(id), STORED_OR_NULL(filename));
#define QUORVEL_STORED_FIELDS(Record, ...)        \
  template <class Visitor>                        \
  static void ForEachStoredField(Visitor visit) { \
    using Self [[maybe_unused]] = Record;         \
    __VA_ARGS__;                                  \
  }                                               \
  using StoredRecord = Record

#define STORED(field) STORED_AS(#field, field)
#define STORED_AS(key, field) visit(key, &Self::field, ::quorvel::WhenEmpty::kAsItIs)
// A text, list or table that may be absent: it is empty in memory and null in the file.
#define STORED_OR_NULL(field) visit(#field, &Self::field, ::quorvel::WhenEmpty::kNull)

namespace quorvel {

enum class WhenEmpty { kAsItIs, kNull };

template <class T>
concept HasStoredFields = requires {
  typename T::StoredRecord;
};

// Assigns the stored fields and leaves the runtime fields of `to` as they are.
template <HasStoredFields Record>
void CopyStoredFields(const Record& from, Record& to) {
  Record::ForEachStoredField([&](const char*, auto member, WhenEmpty) { to.*member = from.*member; });
}

}  // namespace quorvel
