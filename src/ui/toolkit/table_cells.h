#pragma once

#include <functional>
#include <string>

#include "core/records/battle.h"
#include "core/records/story.h"
#include "ui/toolkit/table_model.h"

// What the table definitions are made of. A record that is missing gives the `absent` text.
namespace quorvel::cells {

// A cell from a text or a plain number.
struct Cell : listv3_atom {
  Cell(std::string text) : listv3_atom(CreateV(std::move(text))) {}
  Cell(const char* text) : Cell(std::string(text)) {}
  Cell(int number) : Cell(std::to_string(number)) {}
  Cell(std::string text, int key) : Cell(std::move(text)) { m_num = key; }
};

template <typename Record>
struct TableColumn {
  listv3_atom header;
  std::function<Cell(const Record&)> cell;
};

template <typename Record>
using Columns = std::vector<TableColumn<Record>>;

// One row for each record; a null record gets an empty row, so that the others keep their places.
template <typename Record, typename List>
TableModel MakeTable(const Columns<Record>& columns, const List& records) {
  auto table = std::make_shared<listv3_celllist>();
  for (const auto& column : columns) table->m_title.push_back(column.header);
  for (const Record* record : records) {
    auto& row = table->m_celllist.emplace_back().cells;
    row.reserve(columns.size());
    for (const auto& column : columns) row.push_back(record ? column.cell(*record) : Cell(""));
  }
  table->Confirm();
  return table;
}

template <typename List, typename Lookup>
auto LookUpAll(const List& list, Lookup lookup) {
  std::vector<decltype(lookup(*list.begin()))> found;
  found.reserve(std::ranges::size(list));
  for (const auto& entry : list) found.push_back(lookup(entry));
  return found;
}

template <typename List>
auto Addresses(const List& list) {
  return LookUpAll(list, [](const auto& entry) { return &entry; });
}

template <typename Record>
std::string NameOf(const Record* record, const char* absent = "") {
  return record ? record->Name() : absent;
}

std::string RulerName(const DataGroup* group, const char* absent = "");
std::string OfficeName(const DataHero& hero, const char* absent = "");
std::string Loyalty(const DataHero& hero, const char* absent = "");
std::string ArrivalDays(const DataArmy& army);
std::string SkillInSlot(const DataHero& hero, std::size_t slot);
std::string FormationInSlot(const DataHero& hero, std::size_t slot);
inline int LifeSpan(const DataHero& hero) { return hero.life * 5 + 40; }

// From the game in play where there is one, else from the global tables.
const FormatInfo* Formation(int id);
// Logs a faction that has none.
const MetaGroup* Summary(const DataGroup& group);
// With the faction in turn.
const DataRelation* RelationTo(const DataGroup& group);

// A technology's price for a faction, in months or in fame; "-" for the kind that it is not priced in.
std::string TechMonths(const DataGroup& group, TECH_ITEM tech, const std::string& done);
std::string TechFame(const DataGroup& group, TECH_ITEM tech, const std::string& done);

}  // namespace quorvel::cells
