/*
 * Reads the officers into one list sorted by id, works out their life spans and families, and
 * files their biographies. The constructor makes an officer from each row and shapes him by the
 * character rules; only when the list is complete does LinkFamilies join fathers and clans. It
 * pairs rows and officers by index, so a row must yield exactly one officer, in order.
 */
#include "world/roster.h"

#include "engine/base/format.h"
#include "world/character.h"

namespace quorvel::world {
namespace {

// The ageing rules follow a father only up to this id. The portraits from 500 to 507 are the faces of those who speak
// in stories without being officers (the emperor and the common people), so no officer takes those numbers.
constexpr int kLastOfficerId = 999;
constexpr int kFirstSpeaker = 500, kLastSpeaker = 507;
constexpr int kComingOfAge = 20;
// A life-span class stands for 40 + 5 x class years.
constexpr int kShortestLife = 40;
constexpr int kYearsPerLifeClass = 5;
constexpr int kYearsCutShort = 12;
constexpr int kUsualLife = 60;

// The career must have been read already, as it can bring ayear forward. A blank year of death
// leaves the default, kLastYear.
void ReadYears(const SourceRow& row, Officer& officer) {
  DataHero& hero = officer.record;
  hero.byear = row.Number("born", kFirstYear, kLastYear);
  std::string died = row.Cell("died");
  const bool violent = died.ends_with('+');
  if (violent) died.pop_back();
  if (!died.empty()) officer.died = row.line.Number(died, hero.byear, kLastYear);

  // He must outlive the start of any story of his last year, and one who was killed would have lived on.
  int span = officer.died + 1 - hero.byear;
  if (violent) span = std::max(span + kYearsCutShort, kUsualLife);
  // Rounds up to a full class: born in 160 and dead in 200 he spans 41 years, so (41 - 40 + 4) / 5
  // = 1, which stands for 45. Had he been killed in 200, he would get max(53, 60) = 60 years and
  // class 4.
  hero.life = std::max(0, (span - kShortestLife + kYearsPerLifeClass - 1) / kYearsPerLifeClass);

  hero.ayear = hero.byear + kComingOfAge;
  if (!officer.career.steps().empty()) hero.ayear = std::min(hero.ayear, officer.career.steps().front().year);
}

// Steps without a house are passed over, so one who ends without a lord still counts for his last
// house. Null if he never had one.
const House* LastHouse(const Officer& officer) {
  const House* last = nullptr;
  for (const auto& step : officer.career.steps()) {
    if (step.target) last = step.target;
  }
  return last;
}

Officer ReadOfficer(const SourceRow& row, int lowest_id, const Cities& cities, const Houses& houses) {
  Officer officer;
  officer.key = row.Text("en");
  officer.line = row.line;
  const std::string& calling = row.Text("calling");
  officer.recluse = calling == "hermit" || calling == "strategist";
  officer.career = Timeline<House>(row.line, row.Words("career"), [&](const std::string& key) -> const House& {
    return Known(houses, key, row.line, "house");
  });
  DataHero& hero = officer.record;
  // Ids must rise from row to row, which also keeps them unique, but they may leave gaps.
  hero.id = row.Number("id", lowest_id, kLastOfficerId);
  row.line.Require(hero.id < kFirstSpeaker || hero.id > kLastSpeaker, "500 to 507 are the speakers' portraits");
  hero.names = NamesOf(row);
  row.line.Require(row.Text("sex") == "m" || row.Text("sex") == "f", "the sex is m or f");
  hero.female = row.Text("sex") == "f";
  hero.bshaoshuminzu = calling == "tribal";
  hero.wu = row.Number("wu", 1, DataHero::kAbilityMax);
  hero.zhi = row.Number("zhi", 1, DataHero::kAbilityMax);
  hero.zheng = row.Number("zheng", 1, DataHero::kAbilityMax);
  hero.mei = row.Number("mei", 1, DataHero::kAbilityMax);
  hero.cityid = cities.Named(row.Text("home"), row.line).record.id;
  hero.faceid = Format("def:{0}", hero.id);
  ReadYears(row, officer);
  return officer;
}

}  // namespace

Roster::Roster(const Path& content, const Cities& cities, const Houses& houses) {
  const CharacterRules rules(content / "tables");
  const auto rows = ReadSourceTable(content / "officers.csv");
  for (const SourceRow& row : rows) {
    const int lowest_id = officers_.empty() ? 1 : officers_.back().record.id + 1;
    Officer& officer = officers_.emplace_back(ReadOfficer(row, lowest_id, cities, houses));
    rules.Shape(officer.record, row, LastHouse(officer));
  }
  // Needs the finished list: an elder may stand in a later row, and a growing vector would leave
  // the pointers to its officers dangling.
  LinkFamilies(rows);
}

const Officer& Roster::Named(const std::string& name, const SourceLine& user) const {
  const Officer* found = nullptr;
  // The search goes on after a match, because a second one makes the name ambiguous.
  for (const Officer& officer : officers_) {
    if (officer.key != name && *officer.record.names.Find(DataNamesKey::ZH) != name) continue;
    if (found) user.Fail("two officers are called " + name + "; write the Chinese name");
    found = &officer;
  }
  if (!found) user.Fail("unknown officer " + name);
  return *found;
}

// A family's number is the id of the officer at whom the fathers and clans of its members end.
void Roster::LinkFamilies(const std::vector<SourceRow>& rows) {
  std::map<const Officer*, const Officer*> elders;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& father = rows[i].Cell("father");
    // A father goes before a clan. A clan joins him to a family but leaves parentid alone.
    const std::string& elder = father.empty() ? rows[i].Cell("clan") : father;
    if (elder.empty()) continue;
    elders[&officers_[i]] = &Named(elder, rows[i].line);
    if (!father.empty()) officers_[i].record.parentid = elders[&officers_[i]]->record.id;
  }
  for (Officer& officer : officers_) {
    const Officer* head = &officer;
    for (std::size_t steps = 0; elders.contains(head); ++steps) {
      // A chain without a loop has at most as many links as there are elders, so one step more
      // proves a loop.
      officer.line.Require(steps < elders.size(), "this officer descends from himself");
      head = elders[head];
    }
    if (head == &officer) continue;
    // If A's father is B and B's clan is C, all three get C's id. The head is marked here too,
    // since his own turn in the loop skips him.
    officer.record.family = officers_[head - officers_.data()].record.family = head->record.id;
  }
}

Personal CompileBiographies(const Path& path, const Roster& roster) {
  Personal biographies;
  for (const SourceRow& row : ReadSourceTable(path, '|')) {
    const Names texts{{DataNamesKey::ZH, row.Text("zh")},
                      {DataNamesKey::EN, row.Text("en")},
                      {DataNamesKey::JP, row.Text("jp")},
                      {DataNamesKey::KR, row.Text("kr")}};
    const int id = roster.Named(row.Text("officer"), row.line).record.id;
    // The key is the id, so an officer named once in English and once in Chinese is still caught.
    row.line.Require(biographies.legends.try_emplace(id, texts).second, "this officer already has a biography");
  }
  return biographies;
}

}  // namespace quorvel::world
