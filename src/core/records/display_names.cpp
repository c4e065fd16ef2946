/*
 * Maps enumeration values to table entries by position and has the language table turn them into
 * text. The tables follow the numeric order of their enumerations, so a value inserted there needs
 * an entry at the same place here.
 */
#include "core/records/display_names.h"

#include <span>

#include "core/text/translate.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// Null when the table has nothing for the value.
template <class Enum>
const char* EntryFor(std::span<const char* const> table, Enum value, Enum first = Enum{}) {
  // A value below `first` wraps round to a huge unsigned index, so one comparison rejects both
  // ends of the range.
  const size_t index = static_cast<size_t>(value) - static_cast<size_t>(first);
  return index < table.size() ? table[index] : nullptr;
}

}  // namespace

std::string GetZhenxingTypeString(ZHENXING_TYPE type) {
  constexpr const char* kKeys[] = {"FMT_FLAT", "FMT_HILL", "FMT_WATER"};
  const char* key = EntryFor(kKeys, type);
  return key ? LANG::str(key) : "err";
}

std::string FormationWithGround(const FormatInfo& formation) {
  return LANG::format("FMT_WITH_GROUND", formation.Name(), GetZhenxingTypeString(formation.type));
}

// The null at index 5 holds the place of a state without a text, which shows as "err".
std::string GetStateString(HEROSTATE state) {
  constexpr const char* kKeys[] = {"ST_JUNZHU", "ST_JUNSHI",  "ST_YIBAN", "ST_XIUXING", "ST_ZAIYE",
                                   nullptr,     "ST_DAIMING", "ST_DEAD",  "ST_YINSHI"};
  const char* key = EntryFor(kKeys, state);
  return key ? LANG::str(key) : "err";
}

std::string GetDandangString(HERO_DANDANG post) {
  // These are phrases to translate, not keys, hence LANG::phrase.
  constexpr const char* kTexts[] = {"商業", "農業", "防災", "城防"};
  const char* text = EntryFor(kTexts, post, HERO_DANDANG::DEV_SHANGYE);
  return text ? LANG::phrase(text) : "-";
}

std::string GetTerrianName(TERRAIN terrain) {
  constexpr const char* kKeys[] = {"TR_CLIFF", "TR_GROUND", "TR_ROAD",   "TR_FOREST", "TR_MOUNTAIN",
                                   "TR_WATER", "TR_SWAMP",  "TR_CASTLE", "TR_PASS"};
  const char* key = EntryFor(kKeys, terrain);
  return key ? LANG::str(key) : "";
}

std::string GetNPCName(NPC id) {
  constexpr const char* kKeys[] = {"NPC_XIAN_EMPEROR", "NPC_CHILD",   "NPC_CHILD",    "NPC_MAN",
                                   "NPC_WOMAN",        "NPC_OLD_MAN", "NPC_OLD_WOMAN"};
  // KING is 501, so 501 gives index 0 and 507 gives 6; 508 is outside the table and falls back to
  // NPC_PEOPLE.
  const char* key = EntryFor(kKeys, id, NPC::KING);
  return LANG::str(key ? key : "NPC_PEOPLE");
}

std::string GetNPCFID(NPC id) { return Format("def:{0}", id); }

}  // namespace quorvel
