/*
 * Turns the rule tables into a DataFix and the table of weights into a DataCfg, checking ranges
 * and references on the way. CompileTables reads the terrain first, because a formation is checked
 * against the rows of its type; formations, offices, skills and house colours follow. Formations
 * and offices are numbered by position, and the id written in the row must agree. CompileTuning
 * works apart from the rest.
 */
#include "world/tables.h"

#include <tuple>

#include "core/records/hero.h"
#include "engine/base/format.h"

namespace quorvel::world {
namespace {

// The damage formulas count strengths in 32nds, and go wrong outside them.
constexpr int kStrongest = 31;
constexpr int kLargestPay = 10000;
constexpr int kLargestWeight = 100000;

void ReadTerrain(const Path& path, DataFix& tables) {
  // This order fixes the positions in movecost and attackvalue. Columns are looked up by name, so
  // the file may order them otherwise.
  constexpr const char* kColumns[] = {"cliff", "plain", "road",   "forest", "mountain",
                                      "water", "marsh", "castle", "pass"};
  for (const SourceRow& row : ReadSourceTable(path)) {
    const auto type = EnumOf<ZHENXING_TYPE>(row.line, row.Text("type"));
    ZhenxingTypeInfo& info = tables.formattypes[type];
    info.type = type;
    const std::string& table = row.Text("table");
    auto& values = table == "move" ? info.movecost : info.attackvalue;
    // Values already present mean a second row of the same kind. A missing row goes unnoticed
    // until ReadFormations needs the type.
    row.line.Require((table == "move" || table == "strength") && values.empty(),
                     "a type has one move row and one strength row");
    for (const char* column : kColumns) values.push_back(row.Number(column, 1, kStrongest));
  }
}

// "12", or "12>15" for a figure that a technology raises.
std::pair<int, int> Figure(const SourceRow& row, const std::string& column) {
  const auto values = SplitFields(row.Text(column), '>');
  // Without a '>' front and back are the same field, so "12" gives 12 twice. The base is the lower
  // limit of the raised figure, so "12>10" is refused.
  const int base = row.line.Number(values.front(), 1, kStrongest);
  return {base, row.line.Number(values.back(), base, kStrongest)};
}

std::vector<std::vector<int>> Shape(const SourceRow& row) {
  constexpr std::string_view kSigns = ".oH";
  const auto ranks = SplitList(row.Text("shape"));
  std::vector<std::vector<int>> bitmap;
  for (const std::string& rank : ranks) {
    row.line.Require(rank.size() == ranks.size() && rank.find_first_not_of(kSigns) == std::string::npos,
                     "a shape is a square of the signs . o H");
    auto& cells = bitmap.emplace_back();
    // A cell's value is the position of its sign in kSigns, so the rank ".oH" becomes 0, 1, 2.
    for (char sign : rank) cells.push_back(static_cast<int>(kSigns.find(sign)));
  }
  return bitmap;
}

FormatInfo ReadFormation(const SourceRow& row, int id, const TextTable& descriptions) {
  FormatInfo format;
  // Equal limits leave one valid number, which the caller takes from the count of formations so
  // far; the first row is therefore 0.
  format.id = row.Number("id", id, id);
  format.type = EnumOf<ZHENXING_TYPE>(row.line, row.Text("type"));
  format.needwp = EnumOf<TECH_ITEM>(row.line, row.Text("technology"));
  format.bitmap = Shape(row);
  format.names = Described(descriptions, Format("FORMATION_{0}", id), row.line);
  format.contents = Described(descriptions, Format("FORMATION_{0}_TEXT", id), row.line);
  std::tie(format.jd1, format.jd2) = Figure(row, "mobility");
  std::tie(format.gj1, format.gj2) = Figure(row, "attack");
  std::tie(format.fy1, format.fy2) = Figure(row, "defence");
  std::tie(format.sc1, format.sc2) = Figure(row, "range");
  std::tie(format.gg1, format.gg2) = Figure(row, "bow_attack");
  std::tie(format.gf1, format.gf2) = Figure(row, "bow_defence");
  for (const auto& word : row.Words("kdir")) format.kdir.push_back(row.line.Number(word, 1, kStrongest));
  row.line.Require(format.kdir.size() == 3, "kdir lists front, flank and rear");
  format.arate = row.Number("arate", 0, 100);
  format.attrs = row.Words("attrs");
  for (const std::string& attr : format.attrs) {
    using Attr = FORMAT_ATTR_PREFIX;
    row.line.Require(attr == Attr::YIQI || attr == Attr::RUSH || attr == Attr::CRITICAL_YM,
                     "unknown attribute " + attr);
  }
  format.learn = row.Text("learn") == "yes";
  return format;
}

void ReadFormations(const Path& path, const TextTable& descriptions, DataFix& tables) {
  for (const SourceRow& row : ReadSourceTable(path)) {
    FormatInfo format = ReadFormation(row, static_cast<int>(tables.formats.size()), descriptions);
    const ZhenxingTypeInfo* terrain = tables.formattypes.Find(format.type);
    row.line.Require(terrain && !terrain->movecost.empty() && !terrain->attackvalue.empty(),
                     "the terrain table lacks this type");
    // The figure before any technology must exceed the dearest terrain: with a highest cost of 12,
    // a mobility of 12 fails and 13 passes.
    row.line.Require(format.jd1 > std::ranges::max(terrain->movecost), "this mobility could never leave some terrain");
    for (const FormatInfo* other : tables.formats) {
      row.line.Require(other->bitmap != format.bitmap, Format("formation {0} has the same shape", other->id));
    }
    tables.formats.Add(format.id, format);
  }
  // The ids have no gaps, so finding the last one proves that those before it are there.
  if (!tables.formats.Contains(kLastFormation)) throw SourceError(path.string() + ": formations are missing");
}

void ReadOffices(const Path& path, DataFix& tables) {
  int merit_above = DataHero::YongmingMax;
  for (const SourceRow& row : ReadSourceTable(path)) {
    // Taken before Add makes the table grow, so the first office is 1.
    const int id = static_cast<int>(tables.guanzhis.size()) + 1;
    GuanzhiInfo& office = tables.guanzhis.Add(id);
    office.id = row.Number("id", id, id);
    office.names = NamesOf(row);
    office.maxsb = row.Number("soldiers", 1, DataHero::ShibingMax);
    // The merit of one row is the upper limit for the next, so it may stay equal or fall but never
    // rise: after 3000 and 2500, 2600 is refused.
    office.ym = merit_above = row.Number("merit", 0, merit_above);
    office.pay = row.Number("pay", 0, kLargestPay);
  }
}

void AddSkills(const TextTable& descriptions, DataFix& tables) {
  // Skills have no rows of their own, so this made-up line stands in when a description has to be
  // reported.
  const SourceLine user{"descriptions/skills.txt", 1, {}};
  // Value 0 gets no entry, and the loop stops before SKILL_MAX.
  for (int id = 1; id < static_cast<int>(SKILL::SKILL_MAX); ++id) {
    const auto skill = static_cast<SKILL>(id);
    tables.skills[skill] = {skill, Described(descriptions, EnumName(skill), user),
                            Described(descriptions, EnumName(skill) + "_TEXT", user)};
  }
}

}  // namespace

DataFix CompileTables(const Path& folder, const TextTable& descriptions, const Houses& houses) {
  DataFix tables;
  ReadTerrain(folder / "terrain.csv", tables);
  ReadFormations(folder / "formations.csv", descriptions, tables);
  ReadOffices(folder / "offices.csv", tables);
  AddSkills(descriptions, tables);
  for (const auto& [key, house] : houses) tables.colors.push_back(house.color);
  return tables;
}

DataCfg CompileTuning(const Path& weights) {
  // In the order of the weight sets, of which the first is never used.
  constexpr const char* kRoles[] = {"attacker", "attacker_ally", "defender", "defender_ally"};
  DataCfg tuning;
  tuning.metriclist.resize(std::size(kRoles) + 1);
  for (const SourceRow& row : ReadSourceTable(weights)) {
    // Will point at the field whose stored name matches the row, so a new stored field is accepted
    // without a change here. It stays null for an unknown name.
    int AIMetricL2::*weight = nullptr;
    AIMetricL2::ForEachStoredField([&](const char* name, int AIMetricL2::*member, WhenEmpty) {
      if (row.Text("weight") == name) weight = member;
    });
    if (!weight) row.line.Fail("unknown weight " + row.Text("weight"));
    for (std::size_t role = 0; role < std::size(kRoles); ++role) {
      // The shift by one leaves set 0 at its defaults: "attacker" fills set 1 and "defender_ally"
      // set 4. A weight without a row keeps its default in these sets too.
      tuning.metriclist[role + 1].*weight = row.Number(kRoles[role], 0, kLargestWeight);
    }
  }
  return tuning;
}

}  // namespace quorvel::world
