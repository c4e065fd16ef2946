#pragma once

#include <string>
#include <string_view>

#include "engine/base/json.h"

// The stored form of the records. These are compiled for the records of this folder (record_json.cpp); a source
// that stores records of its own includes typed_json.h instead.
namespace quorvel {

// Compact text of the stored fields, in their order.
template <class Record>
std::string ToJson(const Record& record);

// Sets the members that the text holds and ignores unknown ones. Throws `JsonError` for a text that does not fit.
template <class Record>
void ReadJson(std::string_view text, Record& record);

template <class Record>
Record FromJson(std::string_view text) {
  Record record;
  ReadJson(text, record);
  return record;
}

}  // namespace quorvel
