#pragma once

#include <unordered_map>
#include <vector>

#include "story/constructors.h"

namespace quorvel::script {

// One wrapper for each record of a table, records added later included. A removed record keeps its wrapper until
// another one takes its id.
template <class Record>
class WrapperTable {
 public:
  // Without a constructor the wrappers have no prototype.
  WrapperTable(const RecordTable<Record>& records, Ref<AbstractFunctionObject> constructor)
      : records_(records), constructor_(std::move(constructor)) {
    WrapNewRecords();
  }

  // Null for an unknown id.
  Value Find(int id) {
    if (IsNew(id)) WrapNewRecords();
    const auto found = wrappers_.find(id);
    return found == wrappers_.end() ? Value() : Value(found->second);
  }

  ValueList All() {
    WrapNewRecords();
    ValueList all;
    for (int id : order_) all.push_back(wrappers_.at(id));
    return all;
  }

  void VisitReferences(ReferenceVisitor& visit) {
    visit(constructor_);
    for (auto& [id, wrapper] : wrappers_) visit(wrapper);
  }

 private:
  bool IsNew(int id) const {
    const Record* record = records_.Find(id);
    const auto found = wrappers_.find(id);
    return record && (found == wrappers_.end() || found->second->record != record);
  }

  void WrapNewRecords() {
    for (int id : records_.Ids()) {
      if (!IsNew(id)) continue;
      const auto wrapper = MakeRef<JsRecord<Record>>(records_.Find(id));
      if (constructor_) QelStub::Link(*wrapper, *constructor_);
      if (!wrappers_.insert_or_assign(id, wrapper).second) std::erase(order_, id);
      order_.push_back(id);
    }
  }

  const RecordTable<Record>& records_;
  Ref<AbstractFunctionObject> constructor_;
  std::unordered_map<int, Ref<JsRecord<Record>>> wrappers_;
  std::vector<int> order_;
};

}  // namespace quorvel::script
