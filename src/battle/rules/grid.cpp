/*
 * Keeps the state of the battlefield cell by cell and answers where an army can go, stand or burn.
 * Ranges come from a depth-first fill over the tiles, while single ways are left to `PathFinder`.
 * Terrain is set once by the constructor; armies, fires, flags and risk change afterwards through
 * the setters. A fire or flag event is raised after the tile is written, so a listener reads the
 * new state. Risk is rebuilt as a whole by `RiskReset` and does not follow the armies between two
 * calls.
 */
#include "battle/rules/grid.h"

#include <algorithm>

#include "battle/rules/path_finder.h"
#include "core/records/story.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kUnreached = -1;

// The depth-first fill behind both kinds of range. A cell is walked again when it is reached with more range left.
class RangeFill {
 public:
  // Without a marcher every step costs 1 and only cliffs block.
  RangeFill(const l2_battle_map& grid, const l2_ui_army* marcher, const l2_battle_map::ZOCChecker* checker)
      : grid_(grid), marcher_(marcher), checker_(checker), left_at_(grid.CellCount(), kUnreached) {}

  // Moves the result out while `left_at_` keeps its marks, so one object serves one call.
  CellList From(GRIDXY source, int range) {
    Search(source, range);
    return std::move(cells_);
  }

 private:
  void Search(GRIDXY cell, int range) {
    const int left = range - (marcher_ ? grid_.GetMoveCost(cell, *marcher_->Formation().ztd) : 1);
    // A marcher must have 1 left after paying for the cell it leaves: with range 5 and cells of
    // cost 2 it makes two steps (3 left, then 1), with range 4 only one. Without a marcher 0 is
    // enough, so range 1 gives the four neighbours.
    if (left < (marcher_ ? 1 : 0)) return;
    for (GRIDXY next : Neighbours(cell)) Enter(next, left);
  }

  void Enter(GRIDXY cell, int left) {
    if (marcher_ ? !grid_.CanMove(cell, *marcher_) : grid_.GetTerrian(cell) == TERRAIN::NONE) return;
    int& best = left_at_[grid_.IndexOf(cell)];
    // This ends the recursion, since a cell is walked again only with more range left than before.
    if (best >= left) return;
    if (best == kUnreached) cells_.push_back(cell);
    best = left;
    // A cell that the checker stops is still listed, but the walk does not go on from it. The
    // source is not checked at the start, so an army that already stands in such a cell can set
    // out.
    if (!checker_ || !(*checker_)(cell)) Search(cell, left);
  }

  const l2_battle_map& grid_;
  const l2_ui_army* marcher_;
  const l2_battle_map::ZOCChecker* checker_;
  std::vector<int> left_at_;
  CellList cells_;
};

// The cell straight downwind and the two beside it.
std::array<GRIDXY, 3> Downwind(GRIDXY cell, WIND_DIR wind) {
  constexpr int kWinds = 8;
  constexpr GRIDXY kCompass[kWinds] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  const auto towards = [&](int turn) {
    // Adding `kWinds` keeps the index from falling below 0: wind value 1 takes entry 0 as its
    // middle, and entries 7 and 1 as its sides.
    const GRIDXY step = kCompass[(static_cast<int>(wind) - 1 + turn + kWinds) % kWinds];
    return GRIDXY(cell.x + step.x, cell.y + step.y);
  };
  return {towards(-1), towards(0), towards(1)};
}

}  // namespace

l2_battle_map::l2_battle_map(const DataCity& city) : m_city(&city) {
  const MapData& map = *city.story->map->l2maps.Find(city.id);
  width_ = map.width;
  height_ = map.height;
  // The tiles must be listed row by row, width times height of them, because `IndexOf` and
  // `CellAt` compute positions from that order.
  for (const DataMapTile& tile : map.tiles) m_tiles.push_back({.m_terrian = tile.terrain, .m_point = tile.attr});
  m_citylist = GetGrids([](const L2Tiled& tile) { return tile.m_terrian == TERRAIN::CHENG; });
}

bool l2_battle_map::CanBurn(GRIDXY xy) const {
  return InMap(xy) && GetTerrian(xy) != TERRAIN::SHUI && GetTerrian(xy) != TERRAIN::ZHAO;
}

CellList l2_battle_map::GetGrids(const L2TiledFilter& filter) const {
  CellList cells;
  for (int index = 0; index < CellCount(); ++index) {
    if (filter(m_tiles[index])) cells.push_back(CellAt(index));
  }
  return cells;
}

CellList l2_battle_map::GetDefendPointList() const {
  CellList points = GetGrids([](const L2Tiled& tile) {
    return tile.m_point >= DataMapTile::kEntryPoints && tile.m_point != DataMapTile::kNoPoint;
  });
  // A higher point number ranks as better, and equal ones keep their row order.
  std::ranges::stable_sort(points, std::greater(), [this](GRIDXY cell) { return GetPointId(cell); });
  return points;
}

CellList l2_battle_map::GetRangeByL1City(int source_cityid) const {
  const auto& links = m_city->m_citylink;
  const auto link = std::ranges::find(links, source_cityid, &DataCity::id);
  if (link == links.end()) LogError(Format("city not in citylink{0} dest:{1}", source_cityid, m_city->DebugName()));
  // An entry cell carries its neighbour's position in the city's links, so the cells for the third
  // link have point 2.
  return GetGrids([entry = link - links.begin()](const L2Tiled& tile) { return tile.m_point == entry; });
}

bool l2_battle_map::CanMove(GRIDXY xy, const l2_ui_army& army) const {
  const L2Tiled& tile = GetL2Tile(xy);
  // An army of the same side does not block a march; only `CanStay` refuses its cell.
  if (tile.m_terrian == TERRAIN::NONE || (tile.m_army && tile.m_army->IsEnemyOf(army))) return false;
  return !tile.m_fired || army.isSkill(SKILL::HUOSHEN);
}

bool l2_battle_map::CanStay(GRIDXY xy, const l2_ui_army& army) const {
  return (IsFree(xy) || GetArmy(xy) == &army) && (!GetFire(xy) || army.isSkill(SKILL::HUOSHEN));
}

int l2_battle_map::GetMoveCost(GRIDXY xy, const ZhenxingTypeInfo& ztd) const {
  return ztd.movecost[static_cast<size_t>(GetTerrian(xy))];
}

CellList l2_battle_map::GetRange(GRIDXY source, int range) const {
  return RangeFill(*this, nullptr, nullptr).From(source, range);
}

CellList l2_battle_map::GetMoveRange(GRIDXY source, int range, const l2_ui_army& army,
                                     const ZOCChecker& checker) const {
  return RangeFill(*this, &army, checker ? &checker : nullptr).From(source, range);
}

CellList l2_battle_map::FindWay(GRIDXY start, GRIDXY end, const l2_ui_army& army) const {
  return PathFinder(*this, army, start).WayTo(end);
}

void l2_battle_map::SetArmy(l2_ui_army* army, GRIDXY xy) {
  if (!InMap(xy)) return LogError("err:setarmy at" + xy.ToString());
  L2Tiled& tile = m_tiles[IndexOf(xy)];
  if (tile.m_army && army) {
    LogError(Format("err set armyid at {2}:now={0},new={1}", tile.m_army->ArmyId(), army->ArmyId(), xy.ToString()));
  }
  tile.m_army = army;
}

void l2_battle_map::SetFire(GRIDXY xy, bool fire) {
  if (!CanBurn(xy) || GetFire(xy) == fire) return;
  m_tiles[IndexOf(xy)].m_fired = fire;
  fire_changed.Raise(xy);
}

void l2_battle_map::SetFlag(GRIDXY xy, bool enable) {
  if (GetTerrian(xy) != TERRAIN::CHENG || GetL2Tile(xy).m_occput == enable) return;
  m_tiles[IndexOf(xy)].m_occput = enable;
  flag_changed.Raise(xy);
}

CellList l2_battle_map::BurningCells() const {
  return GetGrids([](const L2Tiled& tile) { return tile.m_fired; });
}

void l2_battle_map::RandomFireClosed(float chance, Random& random) {
  for (GRIDXY cell : BurningCells()) {
    if (random.Value() < chance) SetFire(cell, false);
  }
}

void l2_battle_map::RandomFireRunning(WIND_DIR wind, float chance, Random& random) {
  if (wind == WIND_DIR::WIND_NONE) return;
  // The list is a copy made before any spreading, so a fire lit here does not spread again in this
  // call. One roll decides for all three downwind cells.
  for (GRIDXY cell : BurningCells()) {
    if (random.Value() >= chance) continue;
    for (GRIDXY next : Downwind(cell, wind)) SetFire(next, true);
  }
}

void l2_battle_map::RiskReset(const UnitList& enemylist, const UnitList& mysidelist) {
  for (L2Tiled& tile : m_tiles) tile.m_risk = 0;
  for (const l2_ui_army* army : enemylist) AddRisk(*army, 1);
  for (const l2_ui_army* army : mysidelist) AddRisk(*army, -1);
}

// An army weighs on each of its ranges of 1 to 9 steps. One breadth-first walk counts the ranges that hold a cell;
// as in those, its own cell is reached in two steps.
void l2_battle_map::AddRisk(const l2_ui_army& army, int sign) {
  constexpr int kRings = 9;
  if (army.Dead()) return;
  // With 1250 soldiers the weight is 125: a cell one step away gets 9 * 125 = 1125, the army's own
  // cell 8 * 125 = 1000, and a cell nine steps away 125. Fewer than 10 soldiers weigh nothing.
  const int weight = sign * (army.Shibing() / 10);
  std::vector<char> reached(m_tiles.size());
  CellList ring{army.GridXY()};
  CellList next_ring;
  for (int rings = kRings; rings > 0; --rings, ring.swap(next_ring), next_ring.clear()) {
    for (GRIDXY cell : ring) {
      for (GRIDXY next : Neighbours(cell)) {
        // The terrain is asked first because a cell off the grid reads as NONE and has no place in
        // `reached`.
        if (GetTerrian(next) == TERRAIN::NONE || std::exchange(reached[IndexOf(next)], true)) continue;
        m_tiles[IndexOf(next)].m_risk += rings * weight;
        next_ring.push_back(next);
      }
    }
  }
}

Side GetArmyFaceTo(const l2_ui_army& source, GRIDXY dest) {
  return SideOf(source.Dir(), {dest.x - source.GridXY().x, dest.y - source.GridXY().y});
}

void SetArmyFaceTo(l2_ui_army& source, GRIDXY dest) { source.SetDir(FacingTowards(source.GridXY(), dest)); }

}  // namespace quorvel
