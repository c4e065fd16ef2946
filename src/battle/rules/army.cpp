/*
 * Keeps an army's state in its war record and its officer, and reports changes through `changed`.
 * Most setters go through Change, which stays silent when the value is the same. The grid's
 * occupancy follows the army through SetGridXY, SetDead and SetLeave, all of which clear the old
 * cell with VacateCell. Formation and confusion are tied together: SetHunluan stores the
 * formation, removes it and later restores it.
 */
#include "battle/rules/army.h"

#include <algorithm>

#include "battle/rules/grid.h"
#include "core/records/story.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {

l2_ui_army::l2_ui_army(DataArmy& record, l2_battle_map& grid)
    : record_(record), grid_(grid), m_org_zhenxing(record.m_hero->format) {
  Hero().SetShibing(Hero().soldier);
  LookUpFormation();
}

std::string l2_ui_army::DebugName() const { return Format("{0}:{1}", ArmyId(), Name()); }

bool l2_ui_army::IsHuman() const { return Group() && Group()->isplayer; }

template <class Value>
void l2_ui_army::Change(Value& field, Value value, ArmyField which) {
  // Setters clamp before they call this, so raising a value already at its maximum notifies
  // nobody. The field is written before the event, so observers read the new value.
  if (field == value) return;
  field = value;
  changed.Raise(which);
}

void l2_ui_army::VacateCell() {
  // The cell is cleared only while it still names this army; another may have been entered there
  // since.
  if (grid_.GetArmy(GridXY()) == this) grid_.SetArmy(nullptr, GridXY());
}

void l2_ui_army::SetGridXY(GRIDXY cell) {
  LogInfo(Format("{0} move from {1} to {2}", Hero().DebugName(), GridXY().ToString(), cell.ToString()));
  // Must come before the record changes, because VacateCell finds the old cell through GridXY.
  VacateCell();
  record_.m_gridxy = cell;
  if (cell != GRIDXY::Invalid) grid_.SetArmy(this, cell);
  changed.Raise(ArmyField::kCell);
}

void l2_ui_army::SetDir(DIR dir) { Change(record_.m_dir, dir, ArmyField::kDir); }

void l2_ui_army::LookUpFormation() {
  const DataStory& story = *Hero().story;
  formation_ = story.GetZhenxingInfo(Zhenxing());
  if (formation_) return;
  // A story's own table need not list "no formation"; the first one lends its figures.
  stand_in_ = **story.Formats().begin();
  stand_in_->id = FormatInfo::FORMAT_NONE;
  stand_in_->attrlist.clear();
  formation_ = &*stand_in_;
}

void l2_ui_army::SetZhenxing(int formation) {
  if (formation == Zhenxing() && formation == formation_->id) return;
  Hero().format = formation;
  LookUpFormation();
  changed.Raise(ArmyField::kZhenxing);
}

void l2_ui_army::SetShibing(int soldiers) {
  Change(Hero().soldier, std::clamp(soldiers, 0, DataHero::ShibingMax), ArmyField::kTroops);
}

void l2_ui_army::SetShangbing(int wounded) { Change(record_.m_shangbing, wounded, ArmyField::kTroops); }

void l2_ui_army::SetShiqi(int morale) {
  Change(Hero().shiqi, std::clamp(morale, 0, DataHero::ShiqiMax), ArmyField::kShiqi);
}

void l2_ui_army::SetQili(int points) { Change(Hero().qili, std::max(points, 0), ArmyField::kQili); }

void l2_ui_army::SetActed(bool acted) {
  Change(record_.m_acted, acted, ArmyField::kActed);
  SetGray(acted);
}

void l2_ui_army::SetGray(bool gray) { Change(gray_, gray, ArmyField::kGray); }

void l2_ui_army::SetHunluan(bool confused) {
  // Without this, a second confusion would store FORMAT_NONE as the formation to restore.
  if (confused == Hunluan()) return;
  if (confused) m_org_zhenxing = Zhenxing();
  Change(record_.m_hunluan, confused, ArmyField::kHunluan);
  SetZhenxing(confused ? FormatInfo::FORMAT_NONE : m_org_zhenxing);
}

void l2_ui_army::SetDead() {
  // Frees the cell on the grid but leaves the recorded position, so GridXY still tells where the
  // army fell.
  VacateCell();
  Change(record_.m_dead, true, ArmyField::kDead);
}

void l2_ui_army::SetLeave() {
  VacateCell();
  Change(record_.m_leave, true, ArmyField::kLeave);
}

std::vector<GRIDXY> CellsOf(const UnitList& armies) {
  std::vector<GRIDXY> cells;
  for (const l2_ui_army* army : armies) cells.push_back(army->GridXY());
  return cells;
}

// Turns the stored picture, which is drawn for DOWN. It must be square, with x and y from 0 to
// last: in a 3 by 3 picture the top left cell reads bitmap[2][2] for UP, [2][0] for LEFT and
// [0][2] for RIGHT.
int GetCellPresent(const FormatInfo& formation, DIR dir, int x, int y) {
  const auto& bitmap = formation.bitmap;
  const int last = static_cast<int>(bitmap.size()) - 1;
  switch (dir) {
    case DIR::UP:
      return bitmap[last - y][last - x];
    case DIR::LEFT:
      return bitmap[last - x][y];
    case DIR::RIGHT:
      return bitmap[x][last - y];
    default:
      return bitmap[y][x];
  }
}

}  // namespace quorvel
