#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

// Owns records by id, in the order they were added. A record never moves, and one that is removed stays readable
// until the table is gone. Walking it gives pointers: `for (DataHero* hero : story.heros)`; walk `All()` instead
// where the loop adds or removes. As with a vector of pointers, a const table does not make its records const.
template <class Record>
class RecordTable {
 public:
  RecordTable() = default;
  RecordTable(RecordTable&&) noexcept = default;
  RecordTable& operator=(RecordTable&&) noexcept = default;

  // A record already under this id is overwritten and keeps its place.
  Record& Add(int id, Record record = Record()) {
    if (Record* existing = Find(id)) return *existing = std::move(record);
    Record* added = owned_.emplace_back(std::make_unique<Record>(std::move(record))).get();
    ids_.push_back(id);
    records_.push_back(added);
    by_id_.emplace(id, added);
    return *added;
  }

  bool Remove(int id) {
    if (by_id_.erase(id) == 0) return false;
    const auto index = std::find(ids_.begin(), ids_.end(), id) - ids_.begin();
    ids_.erase(ids_.begin() + index);
    records_.erase(records_.begin() + index);
    return true;
  }

  Record* Find(int id) const {
    const auto found = by_id_.find(id);
    return found == by_id_.end() ? nullptr : found->second;
  }
  bool Contains(int id) const { return by_id_.contains(id); }

  const std::vector<int>& Ids() const { return ids_; }
  std::vector<Record*> All() const { return records_; }

  bool empty() const { return records_.empty(); }
  size_t size() const { return records_.size(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<std::unique_ptr<Record>> owned_;
  std::vector<int> ids_;
  std::vector<Record*> records_;
  std::unordered_map<int, Record*> by_id_;
};

// The records of a table or list that pass `filter`, in order. An empty filter lets all pass.
template <class Records, class Filter>
auto FilterRecords(const Records& records, const Filter& filter) {
  std::vector<std::remove_cvref_t<decltype(*records.begin())>> passed;
  for (auto* record : records) {
    if (!filter || filter(*record)) passed.push_back(record);
  }
  return passed;
}

}  // namespace quorvel
