#pragma once

#include <functional>
#include <vector>

#include "battle/rules/army.h"
#include "battle/rules/geometry.h"
#include "core/records/map.h"

namespace quorvel {

class Random;

using CellList = std::vector<GRIDXY>;

// One cell of the battlefield.
struct L2Tiled {
  TERRAIN m_terrian = TERRAIN::NONE;  // NONE is no part of the field
  int m_point = DataMapTile::kNoPoint;
  l2_ui_army* m_army = nullptr;
  bool m_occput = false;  // a castle cell under the attacker's flag
  bool m_fired = false;
  int m_risk = 0;  // the threat to the side that the computer is playing
};

// The defended city's grid. Every question has an answer for a cell off it. Lists of cells are in row order.
class l2_battle_map {
 public:
  // True for a cell from which a march may not go on.
  using ZOCChecker = std::function<bool(GRIDXY)>;
  using L2TiledFilter = std::function<bool(const L2Tiled&)>;

  // The city's story must hold a battle map for it, as every activated story does.
  explicit l2_battle_map(const DataCity& city);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool InMap(GRIDXY xy) const { return xy.x >= 0 && xy.x < width_ && xy.y >= 0 && xy.y < height_; }
  // Numbers the cells on the grid from 0 to `CellCount() - 1`.
  int IndexOf(GRIDXY xy) const { return xy.y * width_ + xy.x; }
  GRIDXY CellAt(int index) const { return {index % width_, index / width_}; }
  int CellCount() const { return width_ * height_; }

  // Off the grid, an empty cell of terrain NONE.
  const L2Tiled& GetL2Tile(GRIDXY xy) const { return InMap(xy) ? m_tiles[IndexOf(xy)] : kOffGrid; }
  TERRAIN GetTerrian(GRIDXY xy) const { return GetL2Tile(xy).m_terrian; }
  bool IsFortified(GRIDXY xy) const { return GetTerrian(xy) == TERRAIN::CHENG || GetTerrian(xy) == TERRAIN::GUAN; }
  bool GetFire(GRIDXY xy) const { return GetL2Tile(xy).m_fired; }
  bool CanBurn(GRIDXY xy) const;
  l2_ui_army* GetArmy(GRIDXY xy) const { return GetL2Tile(xy).m_army; }
  bool IsFree(GRIDXY xy) const { return GetTerrian(xy) != TERRAIN::NONE && !GetArmy(xy); }
  int GetPointId(GRIDXY xy) const { return GetL2Tile(xy).m_point; }
  CellList GetGrids(const L2TiledFilter& filter) const;
  const CellList& GetMainL2CityList() const { return m_citylist; }
  // The best first.
  CellList GetDefendPointList() const;
  // The entry cells for armies from a neighbouring city.
  CellList GetRangeByL1City(int source_cityid) const;

  bool CanMove(GRIDXY xy, const l2_ui_army& army) const;
  bool CanStay(GRIDXY xy, const l2_ui_army& army) const;
  int GetMoveCost(GRIDXY xy, const ZhenxingTypeInfo& ztd) const;

  // Ranges come in the order of a depth-first walk, and hold the source when the walk comes back to it.
  CellList GetRange(GRIDXY source, int range) const;
  // Each step costs the cell that is left, and the total stays below `range`.
  CellList GetMoveRange(GRIDXY source, int range, const l2_ui_army& army, const ZOCChecker& checker = {}) const;
  // Without the start, and empty when there is no way. See `PathFinder` for many searches at once.
  CellList FindWay(GRIDXY start, GRIDXY end, const l2_ui_army& army) const;

  // For the units, which keep it in step with their own cells.
  void SetArmy(l2_ui_army* army, GRIDXY xy);
  // Water and marsh never burn, and only a castle cell takes a flag.
  void SetFire(GRIDXY xy, bool fire);
  void SetFlag(GRIDXY xy, bool enable);
  void RandomFireClosed(float chance, Random& random);
  void RandomFireRunning(WIND_DIR wind, float chance, Random& random);
  void RiskReset(const UnitList& enemylist, const UnitList& mysidelist);

  Event<GRIDXY> fire_changed;
  Event<GRIDXY> flag_changed;

 private:
  static constexpr L2Tiled kOffGrid{};

  CellList BurningCells() const;
  void AddRisk(const l2_ui_army& army, int sign);

  const DataCity* m_city;
  int width_;
  int height_;
  std::vector<L2Tiled> m_tiles;
  CellList m_citylist;
};

// On which side of the army the cell lies.
Side GetArmyFaceTo(const l2_ui_army& source, GRIDXY dest);
void SetArmyFaceTo(l2_ui_army& source, GRIDXY dest);

}  // namespace quorvel
