/*
 * Compiles one city's battlefield from rows of terrain and marks. Constructing a BattleMap checks
 * the size, reads the marks and gathers the castle cells. CheckMarks then tests the marks as a
 * whole, CheckEntry tests the entries of one link, and Stored packs terrain and marks together.
 * CheckMarks must run before CheckEntry, which relies on the marked cells being reachable.
 */
#include "world/battle_maps.h"

#include "engine/base/format.h"
#include "world/terrain_grid.h"

namespace quorvel::world {
namespace {

constexpr int kSide = 21;
constexpr int kEntryDepth = 3;
// An attacker and his ally bring ten armies each; the garrison has ten.
constexpr int kFewestEntryCells = 20;
constexpr int kFewestDefencePoints = 10;
constexpr int kFewestCastles = 2;
constexpr int kMostCastles = 4;
constexpr int kShortestApproach = 8;
constexpr int kLongestApproach = 14;
// The computer never leaves a defence point of this value.
constexpr int kHeldPost = 10;
// In the order of the attribute values.
constexpr std::string_view kMarkSigns = "abcdef6789*";

// A mark is a number: below kEntryPoints it is the index of a link in the city's list, from there
// up it is the value of a defence point. Cells without a mark are absent from marks_.
class BattleMap {
 public:
  explicit BattleMap(const Path& path) : grid_(path) {
    // The size is settled before ReadMarks, which asks for 21 lines by number.
    Top().Require(grid_.width() == kSide && grid_.height() == kSide, Format("a battle map is {0} x {0}", kSide));
    ReadMarks();
    // Castles are found by terrain, not by mark, so that CheckMarks can compare the two.
    std::ranges::copy_if(grid_.Cells(), std::back_inserter(castles_),
                         [&](Cell cell) { return grid_.At(cell) == TERRAIN::CHENG; });
    Top().Require(castles_.size() >= kFewestCastles && castles_.size() <= kMostCastles,
                  Format("a battle map has {0} to {1} castle cells", kFewestCastles, kMostCastles));
  }

  void CheckMarks(int links) const {
    // One castle is enough as a start: the others must be marked too, so the loop below also
    // proves that they are connected to it.
    const auto reachable = StepsFrom({castles_.front()});
    int defence_points = 0;
    for (Cell castle : castles_) grid_.Require(Mark(castle) == kHeldPost, castle, "a castle must be marked *");
    for (const auto& [cell, mark] : marks_) {
      grid_.Require(reachable.contains(cell), cell, "this marked cell cannot be reached from the castle");
      // With four links the marks a to d are allowed, while e and f are refused.
      grid_.Require(mark < links || mark >= DataMapTile::kEntryPoints, cell, "an entry for a link that the city lacks");
      grid_.Require(mark != kHeldPost || grid_.At(cell) == TERRAIN::CHENG || grid_.At(cell) == TERRAIN::GUAN, cell,
                    "only castles and gates are marked *");
      // Castles count as well, since their mark lies above the entry marks.
      defence_points += mark >= DataMapTile::kEntryPoints;
    }
    Top().Require(defence_points >= kFewestDefencePoints,
                  Format("fewer than {0} defence points", kFewestDefencePoints));
  }

  void CheckEntry(int link, const City& city, const City& neighbour) const {
    // Positive values mean that the neighbour lies to the east and south on the campaign map.
    const int east = neighbour.record.px - city.record.px;
    const int south = neighbour.record.py - city.record.py;
    const auto steps = StepsFrom(castles_);
    std::vector<int> approaches;
    for (const auto& [cell, mark] : marks_) {
      if (mark != link) continue;
      const int right = cell.x - kSide / 2;
      const int down = cell.y - kSide / 2;
      // The centre is cell 10, so a distance above 7 on either axis means the outer three rings:
      // column 2 qualifies, column 3 does not by itself.
      const bool at_edge = std::max(std::abs(right), std::abs(down)) > kSide / 2 - kEntryDepth;
      // The dot product is positive when the cell lies less than a right angle off the neighbour's
      // direction. For a neighbour 5 east and 2 north, the middle of the east edge gives 10 * 5 =
      // 50 and passes; the middle of the south edge gives 10 * -2 = -20 and fails.
      grid_.Require(at_edge && right * east + down * south > 0, cell,
                    "this entry is not at the edge towards " + neighbour.key);
      // Steps count from the nearest castle. The lookup would throw for an unreachable cell, which
      // CheckMarks has ruled out.
      approaches.push_back(steps.at(cell));
    }
    // Also ensures that the minimum below is not taken of an empty list.
    Top().Require(approaches.size() >= kFewestEntryCells,
                  Format("fewer than {0} entry cells for {1}", kFewestEntryCells, neighbour.key));
    const int nearest = std::ranges::min(approaches);
    Top().Require(nearest >= kShortestApproach && nearest <= kLongestApproach,
                  Format("the castle is {0} steps from the entry for {1}, not {2} to {3}", nearest, neighbour.key,
                         kShortestApproach, kLongestApproach));
  }

  MapData Stored() const {
    std::string attributes;
    // One byte per cell, in the order in which the grid lists its cells.
    for (Cell cell : grid_.Cells()) attributes += static_cast<char>(Mark(cell));
    return grid_.Stored(attributes);
  }

 private:
  const SourceLine& Top() const { return grid_.Line(0); }
  int Mark(Cell cell) const { return marks_.contains(cell) ? marks_.at(cell) : DataMapTile::kNoPoint; }

  std::map<Cell, int> StepsFrom(const std::vector<Cell>& starts) const {
    return grid_.Steps(starts, [&](Cell cell) { return grid_.At(cell) != TERRAIN::NONE; });
  }

  void ReadMarks() {
    for (int y = 0; y < kSide; ++y) {
      // The width is checked before the marks are indexed; extra blanks between the two words do
      // not matter.
      const auto words = SplitList(grid_.Line(y).text);
      grid_.Line(y).Require(words.size() == 2 && words[1].size() == kSide,
                            "expected a row of terrain and one of marks");
      for (int x = 0; x < kSide; ++x) {
        if (words[1][x] == '.') continue;
        const auto mark = kMarkSigns.find(words[1][x]);
        grid_.Require(mark != std::string_view::npos, {x, y}, "unknown mark");
        // The position in kMarkSigns is the value: 'a' is 0, '6' is 6 and '*' is 10, which must
        // stay equal to kHeldPost.
        marks_[{x, y}] = static_cast<int>(mark);
      }
    }
  }

  TerrainGrid grid_;
  std::map<Cell, int> marks_;
  std::vector<Cell> castles_;
};

}  // namespace

std::string BattleMapFile(const City& city) {
  std::string name;
  // Blanks and apostrophes are dropped, so keys that differ only in these share a file. The letter
  // is unsigned because isalpha is undefined for negative values.
  for (unsigned char letter : city.key) {
    if (std::isalpha(letter)) name += static_cast<char>(std::tolower(letter));
  }
  return name + ".txt";
}

MapData CompileBattleMap(const Path& path, const City& city, const Cities& cities) {
  const BattleMap map(path);
  const int links = static_cast<int>(city.record.nbs.size());
  map.CheckMarks(links);
  // The position of a neighbour in the city's list is also the mark of its entries, so reordering
  // the links changes which letters the map must use.
  for (int link = 0; link < links; ++link) map.CheckEntry(link, city, cities.ById(city.record.nbs[link]));
  return map.Stored();
}

}  // namespace quorvel::world
