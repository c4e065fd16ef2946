#pragma once

#include "story/wrapper_table.h"

namespace quorvel::script {

// The global `Story`: the date, the storage, the records and the actions that go through the campaign's rules.
// Its functions point at it, so the host holds it for as long as the machine runs.
class JsStory final : public ObjectValue {
 public:
  JsStory(ScriptRunningMachine& srm, const QelStub& stub, DataStory& story);

  // The storage comes from and goes to the story's `storearea`. One that cannot be written is a script error, and
  // leaves `storearea` as it was.
  void LoadData();
  void SaveData();

  void VisitReferences(ReferenceVisitor& visit) override;

 private:
  template <class Record>
  void DefineLookup(const char* name, WrapperTable<Record>& table);
  template <class Record>
  void DefineList(const char* name, WrapperTable<Record>& table);
  void DefineTransfer(const char* name, void (*rule)(DataHero&, DataCity&));

  ScriptRunningMachine& m_srm;
  DataStory& m_story;
  WrapperTable<DataGroup> m_groups;
  WrapperTable<DataCity> m_citys;
  WrapperTable<DataHero> m_heros;
  WrapperTable<DataRelation> m_relations;
  WrapperTable<DataItem> m_items;
  Ref<ObjectValue> m_storearea;
};

}  // namespace quorvel::script
