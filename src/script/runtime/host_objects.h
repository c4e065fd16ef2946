#pragma once

#include "script/runtime/member_table.h"

namespace quorvel::script {

struct HostType;

// An object of the embedding program that is not a script object. Scripts reach its members only when its type is
// described and the machine allows direct access.
class HostObject : public Cell {
 public:
  virtual const HostType* Type() const { return nullptr; }
  virtual Text ToString();
};

// A list of fixed length, such as "__args__" and an error's "stack". Scripts index it and read its "length".
class HostList final : public HostObject {
 public:
  explicit HostList(ValueList elements = {}) : Elements(std::move(elements)) {}

  Text ToString() override { return Text(u"[native list]"); }
  void VisitReferences(ReferenceVisitor& visit) override {
    for (Value& element : Elements) visit(element);
  }

  ValueList Elements;
};

// Values by text key. Scripts index it and walk its keys.
class HostDictionary final : public HostObject {
 public:
  Text ToString() override { return Text(u"[native dictionary]"); }
  void VisitReferences(ReferenceVisitor& visit) override { Entries.VisitReferences(visit); }

  MemberTable Entries;
};

}  // namespace quorvel::script
