/*
 * Reads a story file line by line into a StorySource whose names are resolved to cities, houses
 * and officers. The first word of a line picks its reader, and the order of lines matters: the
 * start comes first, stores and cities go to the faction named last, and relations need both
 * factions above them. Read then checks what only the whole file can show. The two queries at the
 * end search the result, and the reader itself uses them to refuse duplicates.
 */
#include "world/story_source.h"

#include "core/records/group.h"
#include "core/storage/encoding.h"

namespace quorvel::world {
namespace {

// Serves one file: story_ and held_ gather what has been read so far, and Read moves the story out
// at the end.
class StoryReader {
 public:
  StoryReader(const Cities& cities, const Houses& houses, const Roster& roster)
      : cities_(cities), houses_(houses), roster_(roster) {}

  StorySource Read(const Path& path) {
    for (const SourceLine& line : ReadSourceLines(path)) ReadLine(line, path.parent_path());
    if (story_.factions.size() < 2) throw SourceError(path.string() + ": a story needs two factions");
    // Waits for the end of the file, as a faction's cities stand in later lines. Lord() takes the
    // first officer of the first holding unchecked and relies on this.
    for (const FactionSource& faction : story_.factions) {
      faction.line.Require(!faction.holdings.empty() && !faction.holdings.front().officers.empty(),
                           "the next line must name the capital and the lord");
    }
    return std::move(story_);
  }

 private:
  using Words = std::vector<std::string>;

  void ReadLine(const SourceLine& line, const Path& folder) {
    const Words words = SplitList(line.text);
    const std::string& verb = words.front();
    const std::string rest = line.text.substr(verb.size());
    // A year of 0 means that no start has been read, so one comparison refuses both a missing
    // start and a second one.
    line.Require((verb == "start") == (story_.year == 0), "the first line, and no other, is \"start YEAR MONTH\"");
    if (verb == "start") return ReadStart(line, words);
    if (verb == "faction") return ReadFaction(line, words);
    if (verb == "stores") return ReadStores(line, words);
    if (verb == "rivals" || verb == "allies") return ReadRelations(line, words);
    if (verb == "script") return ReadScript(line, folder / Trimmed(rest));
    // The holding is added before its names are read. The reference to its officers stays valid,
    // since ReadOfficers adds no holding.
    if (verb.ends_with(':'))
      return ReadOfficers(line, rest, AddHolding(line, verb.substr(0, verb.size() - 1)).officers);
    if (verb == "dead") return ReadOfficers(line, rest, story_.dead);
    // These cities get no officers here; PostOfficers has to find them some.
    line.Require(verb == "holds", "unknown word " + verb);
    for (const std::string& key : SplitList(rest)) AddHolding(line, key);
  }

  void ReadStart(const SourceLine& line, const Words& words) {
    line.Require(words.size() == 3, "expected \"start YEAR MONTH\"");
    story_.start = line;
    story_.year = line.Number(words[1], kFirstYear, kLastYear);
    story_.month = line.Number(words[2], 1, 12);
  }

  void ReadFaction(const SourceLine& line, const Words& words) {
    line.Require(words.size() == 3, "expected \"faction HOUSE FAME\"");
    const House& house = Known(houses_, words[1], line, "house");
    line.Require(!story_.FactionOf(&house), "this house is already a faction");
    story_.factions.push_back({&house, line.Number(words[2], 0, DataGroup::kShengwangMax), {}, line});
  }

  void ReadStores(const SourceLine& line, const Words& words) {
    line.Require(words.size() == 3 && !story_.factions.empty(), "expected \"stores GOLD FOOD\" after a faction");
    story_.factions.back().gold = line.Number(words[1], 0, DataGroup::MAX_JIN);
    story_.factions.back().food = line.Number(words[2], 0, DataGroup::MAX_LIANG);
  }

  // held_ spans the factions, so a city has one owner. The returned reference lasts only until
  // another holding or faction is added.
  Holding& AddHolding(const SourceLine& line, const std::string& key) {
    line.Require(!story_.factions.empty(), "a city must follow its faction");
    const City& city = cities_.Named(key, line);
    line.Require(!Holds(held_, &city), key + " is already held");
    held_.push_back(&city);
    return story_.factions.back().holdings.emplace_back(Holding{&city, {}, line});
  }

  void ReadOfficers(const SourceLine& line, const std::string& names, std::vector<const Officer*>& list) {
    for (const std::string& name : SplitList(names, ',')) {
      const Officer& officer = roster_.Named(name, line);
      // The list being filled is part of story_, so a name given twice on one line is caught too.
      line.Require(!story_.Places(officer), name + " is already placed");
      // This also applies to the "dead" line, which therefore names only officers who would
      // otherwise be alive.
      line.Require(officer.record.ayear <= story_.year && story_.year <= officer.died,
                   name + " is dead or not of age in this year");
      list.push_back(&officer);
    }
  }

  void ReadRelations(const SourceLine& line, const Words& words) {
    line.Require(words.size() > 3 && words[2].ends_with(':'), "expected \"" + words[0] + " NUMBER HOUSE: HOUSE...\"");
    const bool allied = words[0] == "allies";
    const int amount = line.Number(words[1], 1, allied ? DataRelation::JieMengMonthMax : DataRelation::HateMax);
    const int first = FactionId(line, words[2].substr(0, words[2].size() - 1));
    // "rivals 5 A: B C" gives the pairs A-B and A-C, but nothing between B and C.
    for (std::size_t i = 3; i < words.size(); ++i) {
      const int second = FactionId(line, words[i]);
      line.Require(first != second, "a faction has no relation with itself");
      story_.relations.push_back({first, second, allied, amount});
    }
  }

  void ReadScript(const SourceLine& line, const Path& path) {
    const auto text = ReadFile(path);
    if (!text) line.Fail("cannot read " + path.string());
    // Scripts are numbered from 1 in the order of their lines.
    const int id = static_cast<int>(story_.scripts.size()) + 1;
    story_.scripts.push_back(
        {id, path.filename().string(), ResType::SCRIPT, std::string(script_head) + Base64encode(*text)});
  }

  int FactionId(const SourceLine& line, const std::string& key) const {
    const House& house = Known(houses_, key, line, "house");
    line.Require(story_.FactionOf(&house), key + " is no faction of this story");
    return house.id;
  }

  const Cities& cities_;
  const Houses& houses_;
  const Roster& roster_;
  StorySource story_;
  std::vector<const City*> held_;
};

}  // namespace

const FactionSource* StorySource::FactionOf(const House* house) const {
  // The result points into factions, so it is good only until that vector changes. A null house
  // finds nothing, as ReadFaction stores the address of a known one.
  const auto found = std::ranges::find(factions, house, &FactionSource::house);
  return found == factions.end() ? nullptr : &*found;
}

// Looks at the source alone: officers whom PostOfficers adds to its copy do not count as placed.
bool StorySource::Places(const Officer& officer) const {
  for (const FactionSource& faction : factions) {
    for (const Holding& holding : faction.holdings) {
      if (Holds(holding.officers, &officer)) return true;
    }
  }
  return Holds(dead, &officer);
}

StorySource ReadStorySource(const Path& path, const Cities& cities, const Houses& houses, const Roster& roster) {
  return StoryReader(cities, houses, roster).Read(path);
}

}  // namespace quorvel::world
