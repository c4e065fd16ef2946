#pragma once

#include <algorithm>
#include <functional>
#include <vector>

// Orders lists of records by a figure. Equals keep their order, so a seed gives the same game everywhere.
namespace quorvel {

template <class Record, class Key>
std::vector<Record*> HighestFirst(std::vector<Record*> records, Key key) {
  std::ranges::stable_sort(records, std::greater{}, key);
  return records;
}

// The first of those with the highest figure; null for an empty list.
template <class Record, class Key>
Record* Highest(const std::vector<Record*>& records, Key key) {
  return records.empty() ? nullptr : *std::ranges::max_element(records, {}, key);
}

template <class Record, class Key>
Record* Lowest(const std::vector<Record*>& records, Key key) {
  return records.empty() ? nullptr : *std::ranges::min_element(records, {}, key);
}

}  // namespace quorvel
