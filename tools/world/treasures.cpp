/*
 * Reads the treasure table into records, each paired with the timeline of its holders. The
 * attributes of a row are also turned into descriptive text for each language, and the holders'
 * names are looked up in the roster, which must therefore be read first.
 */
#include "world/treasures.h"

#include "engine/base/format.h"
#include "world/character.h"

namespace quorvel::world {
namespace {

constexpr int kLargestBonus = 1000;

// One line for each attribute. An attribute without a description is one that the game does not know.
Names Describe(const std::vector<AttrPair>& attrs, const TextTable& descriptions, const SourceLine& line) {
  Names contents;
  for (const AttrPair& attr : attrs) {
    const std::string value = attr.value.value_or("");
    // The range check covers skill attributes too, before their number is turned into a skill.
    if (attr.value) line.Number(value, 1, kLargestBonus);
    const bool is_skill = attr.name == ITEM_ATTR_PREFIX::SKILL;
    const Names skill = is_skill ? Described(descriptions, EnumName(SkillOf(line, value)), line) : Names();
    for (const auto& [language, pattern] : Described(descriptions, attr.name, line)) {
      // A pattern with a placeholder cannot be filled without a value; one without a placeholder
      // may stand alone.
      line.Require(attr.value || pattern.find('{') == std::string::npos, attr.name + " needs a value");
      std::string& text = contents[language];
      // Two attributes give two lines in each language, with no newline at the end.
      if (!text.empty()) text += '\n';
      text += Format(pattern, is_skill ? *skill.Find(language) : value);
    }
  }
  return contents;
}

}  // namespace

std::vector<Treasure> ReadTreasures(const Path& path, const Roster& roster, const TextTable& descriptions) {
  std::vector<Treasure> treasures;
  for (const SourceRow& row : ReadSourceTable(path)) {
    const int id = static_cast<int>(treasures.size()) + 1;
    auto& [item, holders] = treasures.emplace_back();
    // Lower and upper bound are the same, so the ids must run 1, 2, 3 in row order.
    item.id = row.Number("id", id, id);
    item.names = NamesOf(row);
    item.type = EnumOf<ITEM_TYPE>(row.line, row.Text("type"));
    item.attrs = SplitList(row.Text("attrs"));
    item.contents = Describe(ParseAttrs(item.attrs), descriptions, row.line);
    item.textureid = Format("def:{0}", id);
    holders =
        Timeline<Officer>(row.line, SplitList(row.Cell("holders"), ';'),
                          [&](const std::string& name) -> const Officer& { return roster.Named(name, row.line); });
  }
  return treasures;
}

}  // namespace quorvel::world
