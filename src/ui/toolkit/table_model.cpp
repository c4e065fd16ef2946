/*
 * Sorts a table's rows and translates between a row's place on the screen and its place in the
 * source list. `Confirm` has to number the rows before the first sort, because `SortBy` moves each
 * row together with its number. The two lookups then read those numbers, whatever the present
 * order.
 */
#include "ui/toolkit/table_model.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <locale>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

struct SortKey {
  int key;
  std::optional<int> number;
  std::string collated;
  listv3_celllist::TableRow row;
};

// Erases from each "<" to the next ">", so "<color=#ff0000>↓</color>" becomes "↓". A "<" that is
// never closed stays.
std::string WithoutTags(std::string text) {
  for (std::size_t open = 0, close = 0; (close = text.find('>', open = text.find('<', open))) != text.npos;) {
    text.erase(open, close - open + 1);
  }
  return text;
}

// The standard library throws when the environment names a locale that is not installed.
std::locale UserLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

// A text whose byte order is the user's alphabetical order. Case is folded for locales that would not.
std::string Collated(std::string text) {
  static const std::locale locale = UserLocale();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::use_facet<std::collate<char>>(locale).transform(text.data(), text.data() + text.size());
}

// Keys decide when both cells have one, then numbers when both texts are numeric, so 9 comes
// before 10. A number against a word is compared as text.
bool Before(const SortKey& a, const SortKey& b) {
  if (a.key != listv3_atom::kNoKey && b.key != listv3_atom::kNoKey) return a.key < b.key;
  return a.number && b.number ? a.number < b.number : a.collated < b.collated;
}

}  // namespace

void listv3_celllist::Confirm() {
  for (int i = 0; i < RowCount(); ++i) m_celllist[i].source = i;
}

// Descending order swaps the arguments instead of reversing the result, so equal rows keep their
// present order either way.
void listv3_celllist::SortBy(int idx, SORT_METHO sm) {
  if (idx < 0 || idx >= std::ssize(m_title)) return;
  // Mixing numbers and words makes the comparison intransitive, which a list's merge sort survives.
  std::list<SortKey> keys;
  for (TableRow& row : m_celllist) {
    // A row with too few cells sorts as an empty text.
    const listv3_atom cell = idx < std::ssize(row.cells) ? row.cells[idx] : listv3_atom{};
    const std::string text = sort_ignores_tags ? WithoutTags(cell.m_text) : cell.m_text;
    keys.push_back({cell.m_num, isNumberic(text), Collated(text), std::move(row)});
  }
  keys.sort([sm](const SortKey& a, const SortKey& b) { return sm == SORT_METHO::SET ? Before(b, a) : Before(a, b); });
  std::ranges::transform(keys, m_celllist.begin(), [](SortKey& key) { return std::move(key.row); });
}

int listv3_celllist::GetOrgIdx(int newidx) const {
  if (newidx < 0 || newidx >= RowCount()) {
    LogError(Format("{0}out of{1}", newidx, RowCount()));
    return -1;
  }
  if (m_celllist[newidx].source < 0) LogError(Format("cant find newindex:{0}", newidx));
  return m_celllist[newidx].source;
}

int listv3_celllist::GetNewIdx(int orgidx) const {
  const auto found = std::ranges::find(m_celllist, orgidx, &TableRow::source);
  if (found != m_celllist.end()) return static_cast<int>(found - m_celllist.begin());
  const bool in_range = orgidx >= 0 && orgidx < RowCount();
  LogError(Format(in_range ? "cant find orgidx:{0}" : "{0}out of(n->o){1}", orgidx, RowCount()));
  return -1;
}

std::optional<int> listv3_celllist::isNumberic(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  // For a blank text `npos + 1` wraps to 0, which leaves it empty.
  text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  return ParseNumber(text);
}

}  // namespace quorvel
