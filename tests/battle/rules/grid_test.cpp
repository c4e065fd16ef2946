/*
 * Checks the rules of the battle map: facing, ranges, movement, ways, fire and risk. Maps are
 * drawn with the top row first while y counts from the bottom, so the last string is y = 0. Some
 * results have to come in a fixed order as well as with the right cells, and those are compared
 * with ElementsAre or as whole lists. PathFinder is held against PlainSearch, a slow search
 * written out here, over a set of random maps.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "battle/rules/path_finder.h"
#include "battle/support/small_field.h"

namespace quorvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using XY = GRIDXY;

// The offset leads from the army to its attacker. An exact diagonal counts for the side nearer the
// front: for an army facing UP, {1, 1} is Front and {1, -1} is Flank, and it takes {1, -2} to be
// Back.
TEST(Facing, AnAttackComesFromFrontSideOrBack) {
  const struct {
    DIR facing;
    XY offset;
    Side side;
  } cases[] = {{DIR::UP, {0, 1}, Side::Front},    {DIR::UP, {1, 1}, Side::Front},    {DIR::UP, {2, 1}, Side::Flank},
               {DIR::UP, {1, -1}, Side::Flank},   {DIR::UP, {1, -2}, Side::Back},    {DIR::UP, {0, 0}, Side::Front},
               {DIR::LEFT, {-3, 3}, Side::Front}, {DIR::LEFT, {1, 0}, Side::Back},   {DIR::DOWN, {0, 1}, Side::Back},
               {DIR::RIGHT, {0, 1}, Side::Flank}, {DIR::RIGHT, {-2, 2}, Side::Flank}};
  for (const auto& [facing, offset, side] : cases) EXPECT_EQ(SideOf(facing, offset), side) << offset;
  EXPECT_EQ(FacingTowards({0, 0}, {1, 1}), DIR::UP);
  EXPECT_EQ(FacingTowards({0, 0}, {2, -1}), DIR::RIGHT);
}

TEST(Unit, TurnsItsPictureWithItsFacing) {
  // The single 2 marks one edge of the picture as drawn for DOWN. Each other facing has to carry
  // it to a different edge.
  const FormatInfo formation{.bitmap = {{0, 2, 0}, {1, 1, 1}, {1, 0, 1}}};
  EXPECT_EQ(GetCellPresent(formation, DIR::DOWN, 1, 0), 2);
  EXPECT_EQ(GetCellPresent(formation, DIR::UP, 1, 2), 2);
  EXPECT_EQ(GetCellPresent(formation, DIR::LEFT, 2, 1), 2);
  EXPECT_EQ(GetCellPresent(formation, DIR::RIGHT, 0, 1), 2);
}

TEST(Unit, KeepsItsFormationThroughRepeatedConfusionAndTellsItsObserver) {
  SmallField field;
  l2_ui_army& army = field.Put(1, {0, 0});
  std::vector<ArmyField> changes;
  const Subscription watching = army.changed.Subscribe([&](ArmyField which) { changes.push_back(which); });
  army.SetHunluan(true);
  // The second call must change nothing. If it stored the formation again, it would remember
  // FORMAT_NONE and the army could not get its own back, and the observer would hear of a change
  // that did not happen.
  army.SetHunluan(true);
  EXPECT_EQ(army.Hero().format, FormatInfo::FORMAT_NONE);
  EXPECT_THAT(changes, ElementsAre(ArmyField::kHunluan, ArmyField::kZhenxing));
  army.SetHunluan(false);
  EXPECT_EQ(army.Formation().id, SmallField::kPlain);
}

TEST(Range, ComesInWalkOrderAndGoesRoundCliffs) {
  const SmallField field({"...", ".X.", "..."});
  const l2_battle_map& grid = field.battle->grid;
  EXPECT_THAT(grid.GetRange({1, 0}, 1), ElementsAre(XY(2, 0), XY(0, 0)));
  // Two steps can lead out and back, so the start is in the list. {1, 2} is two cells away as
  // well, but only across the cliff, so it is missing.
  EXPECT_THAT(grid.GetRange({1, 0}, 2), ElementsAre(XY(2, 0), XY(1, 0), XY(2, 1), XY(0, 0), XY(0, 1)));
}

TEST(MoveRange, ChargesTheCellThatIsLeft) {
  SmallField field({"..^....", "XXXXXXX", "^......"});
  l2_ui_army& army = field.Put(1, {0, 2});
  const auto range = [&] { return GetMoveRange(*field.battle, army, army.GridXY(), /*check_stay=*/true); };
  // Stepping onto the hill at {2, 2} is cheap, but there is no movement left to leave it.
  EXPECT_THAT(range(), UnorderedElementsAre(XY(0, 2), XY(1, 2), XY(2, 2)));
  army.SetGridXY({0, 0});
  // Starting on a hill, the army can afford one step and cannot come back, so its own cell is
  // missing too. With SetSugong it reaches all 7 cells of the row, which the cliffs close off.
  EXPECT_THAT(range(), ElementsAre(XY(1, 0)));
  army.SetSugong(true);
  EXPECT_EQ(range().size(), 7u);
}

TEST(MoveRange, PassesFriendsButNotEnemiesFireOrZonesOfControl) {
  SmallField field({"XXX.XXX", "......."});
  l2_ui_army& army = field.Put(1, {3, 0});
  const auto range = [&] { return GetMoveRange(*field.battle, army, army.GridXY(), /*check_stay=*/true); };
  field.Put(3, {4, 0});
  field.battle->grid.SetFire({1, 0}, true);
  field.Put(2, {3, 1});
  // The friend at {4, 0} can be passed but not stopped on, the fire at {1, 0} closes the way to
  // the left, and the enemy's cell cannot be entered.
  EXPECT_THAT(range(), UnorderedElementsAre(XY(2, 0), XY(3, 0), XY(5, 0), XY(6, 0)));

  army.SetGridXY({5, 0});
  field.story->Config().zoc = true;
  // {3, 0} lies next to the enemy, so with zones of control the march ends there. {2, 0} would be
  // the third step, and three steps were enough above.
  EXPECT_THAT(range(), UnorderedElementsAre(XY(3, 0), XY(5, 0), XY(6, 0)));
}

// The search with plain lists, whose order among equal ways the real one has to keep.
CellList PlainSearch(const l2_battle_map& grid, XY start, XY end, const l2_ui_army& army) {
  // A way leaves out the start and includes the goal, so it is empty both for the start itself and
  // for a goal that cannot be reached.
  struct Node {
    XY cell;
    int cost;
    CellList way;
  };
  std::vector<Node> open{{start, 0, {}}};
  CellList closed;
  while (!open.empty()) {
    // The search stops as soon as the goal is on the list, even if it is not the best entry, so
    // the way is not always the cheapest. PathFinder has to match this too.
    if (const auto goal = std::ranges::find(open, end, &Node::cell); goal != open.end()) return goal->way;
    // Among equals min_element takes the first, so the order of the list decides ties.
    const auto best = std::ranges::min_element(open, {}, [&](const Node& n) { return n.cost + Distance(n.cell, end); });
    const Node from = *best;
    open.erase(best);
    closed.push_back(from.cell);
    for (XY step : {XY(-1, 0), XY(1, 0), XY(0, -1), XY(0, 1)}) {
      Node next{{from.cell.x + step.x, from.cell.y + step.y}, from.cost, from.way};
      if (!grid.CanMove(next.cell, army) || std::ranges::count(closed, next.cell)) continue;
      next.cost += grid.GetMoveCost(next.cell, *army.Formation().ztd);
      next.way.push_back(next.cell);
      // A dearer entry for the same cell goes out and the cheaper one joins at the end, which also
      // changes its place among equals. An entry of the same cost stays where it is.
      std::erase_if(open, [&](const Node& n) { return n.cell == next.cell && next.cost < n.cost; });
      if (!std::ranges::count(open, next.cell, &Node::cell)) open.push_back(next);
    }
  }
  return {};
}

TEST(PathFinder, FindsTheSameWaysAsAPlainSearch) {
  // The fixed seed gives the same twelve maps in each run, so a failure can be repeated.
  Random random(7);
  for (int map = 0; map < 12; ++map) {
    std::vector<std::string> rows(9, std::string(9, '.'));
    for (std::string& row : rows) std::ranges::generate(row, [&] { return "....TT^XX"[random.Range(0, 9)]; });
    // Clears the cells of the two armies: with nine rows, rows[4] is y = 4 and rows[3] is y = 5.
    rows[4][4] = rows[3][4] = '.';
    SmallField field(rows);
    l2_battle_map& grid = field.battle->grid;
    const l2_ui_army& army = field.Put(1, {4, 4});
    // The neighbour is a friend on even maps and an enemy on odd ones.
    field.Put(1 + map % 2, {4, 5});
    grid.SetFire({3, 3}, true);
    // One finder answers for all goals of a map, so what it keeps from one search must not spoil
    // the next.
    PathFinder ways(grid, army);
    for (int index = 0; index < grid.CellCount(); ++index) {
      const XY goal = grid.CellAt(index);
      ASSERT_EQ(ways.WayTo(goal), PlainSearch(grid, army.GridXY(), goal, army)) << "map " << map << " to " << goal;
    }
  }
}

TEST(PathFinder, GoesRoundWhatCostsMoreToEnter) {
  SmallField field({".....", ".^^^."});
  const l2_ui_army& army = field.Put(1, {0, 0});
  // Here the cost is that of the cell entered, so six plain steps beat four that cross three
  // hills.
  EXPECT_THAT(field.battle->grid.FindWay({0, 0}, {4, 0}, army),
              ElementsAre(XY(0, 1), XY(1, 1), XY(2, 1), XY(3, 1), XY(4, 1), XY(4, 0)));
  // The map is five cells wide, so {5, 0} lies outside it and there is no way.
  EXPECT_THAT(field.battle->grid.FindWay({0, 0}, {5, 0}, army), IsEmpty());
}

TEST(Fire, SpreadsOneCellDownwindButNeverOntoWater) {
  const struct {
    WIND_DIR wind;
    CellList burning;
  } cases[] = {{WIND_DIR::WIND_NONE, {{1, 1}}},
               {WIND_DIR::WIND_0, {{2, 0}, {1, 1}, {2, 1}}},
               {WIND_DIR::WIND_135, {{0, 1}, {1, 1}, {0, 2}, {1, 2}}},
               {WIND_DIR::WIND_315, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}}};
  for (const auto& [wind, burning] : cases) {
    SmallField field({"..~.", "....", "...."});
    l2_battle_map& grid = field.battle->grid;
    grid.SetFire({1, 1}, true);
    grid.RandomFireRunning(wind, 2, field.random);
    // The cells come row by row from y = 0, and the expected lists keep that order. With WIND_0
    // the fire spreads to the column x = 2, except {2, 2}, which is water.
    EXPECT_EQ(grid.GetGrids([](const L2Tiled& tile) { return tile.m_fired; }), burning) << EnumName(wind);
  }
}

TEST(Risk, FallsWithDistanceAndIsOffsetByFriends) {
  SmallField field({"............"});
  l2_battle_map& grid = field.battle->grid;
  l2_ui_army& enemy = field.Put(2, {0, 0});
  l2_ui_army& own = field.Put(1, {11, 0});
  own.SetShibing(1000);
  grid.RiskReset({&enemy}, {&own});
  // An army counts a tenth of its men times 10 less the distance, but 8 on its own cell. At 9 the
  // enemy's 800 x 1 is cancelled by our 100 x 8, and at 10 the enemy no longer counts, which
  // leaves our -900.
  const std::pair<int, int> risk_at[] = {{0, 8 * 800}, {1, 9 * 800}, {9, 800 - 8 * 100}, {10, -9 * 100}};
  for (const auto& [x, risk] : risk_at) EXPECT_EQ(grid.GetL2Tile({x, 0}).m_risk, risk) << x;
}

}  // namespace
}  // namespace quorvel
