/*
 * Works out which commands an army can be offered, and whom or what each would reach. `GetMenuV2`
 * walks a fixed list of commands, drops those that fail the general and the special conditions,
 * and then builds an entry with its armies and cells. An entry whose kind of aim needs cells is
 * dropped again if it has none. `FindTargets` looks only at positions and states of armies, so it
 * can also be asked about a command that the menu would refuse. The results describe the battle at
 * the moment of asking and go stale once an army moves or a fire changes.
 */
#include "battle/rules/menu.h"

#include <algorithm>
#include <span>

#include "battle/rules/formulas.h"

namespace quorvel {
namespace {

using enum L2ARMYCMD;

constexpr int kSugongMobility = 10;

constexpr L2ARMYCMD kBeforeMove[] = {YIDONG,   ZHENXING, FANGXIANG, TONGCHANG, YIJI,    YIQI,    GONGSHI,  HUOJIAN,
                                     TUJI,     HUOJI,    FUBING,    HUNLUAN,   NEIHONG, SHOUSHI, MIEHUO,   QIYU,
                                     TIANBIAN, GUWU,     JILI,      LUOSHI,    LUOSHA,  SHUIJI,  ZHANBU,   YAOSHU,
                                     HUANSHU,  ZHILIAO,  XIANSHU,   SUGONG,    LUANSHE, FENFA,   MENGSHOU, TIAODOU};
// What may follow a march. `Suits` narrows it further: shooting then needs QISHE, and a new
// formation needs BUZHEN with the `Buzhen` flag still unset.
constexpr L2ARMYCMD kAfterMove[] = {ZHENXING, TONGCHANG, YIJI, GONGSHI, HUOJIAN, TUJI};

template <class Predicate>
UnitList Where(UnitList armies, Predicate keep) {
  // The list was taken by value, so the caller's own stays whole, and the order of those kept does
  // not change.
  std::erase_if(armies, [&](const l2_ui_army* army) { return !keep(*army); });
  return armies;
}

// The conditions that a command has of its own, besides its skill, its points and its targets.
bool Suits(const Battle& battle, const l2_ui_army& army, L2ARMYCMD cmd, bool beforemove) {
  const bool may_shoot = beforemove || army.isSkill(SKILL::QISHE);
  const TERRAIN terrain = battle.grid.GetTerrian(army.GridXY());
  switch (cmd) {
    case ZHENXING:
      return beforemove || (army.isSkill(SKILL::BUZHEN) && !army.Buzhen);
    case YIQI:
      return army.Formation().hasAttr(FORMAT_ATTR_PREFIX::YIQI) || army.Hero().HasItemAttr(ITEM_ATTR_PREFIX::YIQI);
    case GONGSHI:
      return may_shoot;
    case HUOJIAN:
      return may_shoot && battle.Dry();
    case TUJI:
      return army.Formation().hasAttr(FORMAT_ATTR_PREFIX::RUSH);
    case HUOJI:
    case QIYU:
      return !battle.Raining();
    case LUOSHI:
      return battle.grid.IsFortified(army.GridXY());
    case SUGONG:
      return !army.Sugong();
    case MENGSHOU:
      return terrain == TERRAIN::SEN || terrain == TERRAIN::SHAN;
    default:
      return true;
  }
}

bool MayGive(const Battle& battle, const l2_ui_army& army, const CommandInfo& info, bool beforemove) {
  // Confusion leaves an army just these three commands, whatever its skills and points.
  if (army.Hunluan() && info.cmd != YIDONG && info.cmd != TONGCHANG && info.cmd != YIJI) return false;
  if (info.skill && !army.isSkill(*info.skill)) return false;
  return army.Qili() >= QiliCost(battle.cfg, info.cmd) && std::ranges::count(battle.barred, info.cmd) == 0 &&
         Suits(battle, army, info.cmd, beforemove);
}

CellList CellsToKindle(const Battle& battle, const l2_ui_army& army) {
  CellList cells = battle.grid.GetRange(army.GridXY(), army.isSkill(SKILL::HUOSHEN) ? 2 : 1);
  std::erase_if(cells, [&](GRIDXY cell) {
    // A range of 2 walks back to the army's own cell, which must not be kindled; a range of 1 does
    // not hold it.
    return cell == army.GridXY() || !battle.grid.CanBurn(cell) || battle.grid.GetFire(cell);
  });
  return cells;
}

MenuEntry MakeEntry(const Battle& battle, const l2_ui_army& army, const CommandInfo& info) {
  MenuEntry entry{&info, info.label};
  // These two start from cells and collect the armies standing there, of either side. The others
  // start from armies and take their cells. For MIEHUO the army itself is among them when its own
  // cell burns.
  if (info.cmd == HUOJI || info.cmd == MIEHUO) {
    entry.cells = info.cmd == HUOJI ? CellsToKindle(battle, army) : FiresAround(battle, army);
    for (GRIDXY cell : entry.cells) {
      if (l2_ui_army* occupant = battle.grid.GetArmy(cell)) entry.armies.push_back(occupant);
    }
  } else {
    entry.armies = FindTargets(battle, army, info.cmd);
    entry.cells = CellsOf(entry.armies);
  }
  if (info.cmd == ZHENXING && army.isSkill(SKILL::BUZHEN)) entry.label = "L2_CMD_FORMAT_SUPER";
  return entry;
}

bool NeedsCells(Aim aim) { return aim == Aim::kTarget || aim == Aim::kHostileArea || aim == Aim::kFriendlyArea; }

}  // namespace

const MenuEntry* ArmyMenu::Find(L2ARMYCMD cmd) const {
  // The pointer given back leads into `entries`, so it holds only as long as the menu lives and
  // its entries are not changed.
  const auto found = std::ranges::find(entries, cmd, &MenuEntry::Cmd);
  return found == entries.end() ? nullptr : &*found;
}

UnitList ArmyMenu::Targets(L2ARMYCMD cmd) const {
  const MenuEntry* entry = Find(cmd);
  return entry ? entry->armies : UnitList();
}

bool ArmyMenu::Offers(L2ARMYCMD cmd, const l2_ui_army& target) const {
  // Armies are compared by address, so `target` must be the unit in the battle and not a copy.
  return std::ranges::count(Targets(cmd), &target) > 0;
}

ArmyMenu GetMenuV2(const Battle& battle, const l2_ui_army& army, bool beforemove) {
  using Commands = std::span<const L2ARMYCMD>;
  ArmyMenu menu;
  for (L2ARMYCMD cmd : beforemove ? Commands(kBeforeMove) : Commands(kAfterMove)) {
    const CommandInfo& info = InfoOf(cmd);
    if (!MayGive(battle, army, info, beforemove)) continue;
    MenuEntry entry = MakeEntry(battle, army, info);
    // The aim decides whether an empty entry is dropped, so a command that needs no cells is
    // offered even without a target.
    if (!entry.cells.empty() || !NeedsCells(info.aim)) menu.entries.push_back(std::move(entry));
  }
  return menu;
}

UnitList FindTargets(const Battle& battle, const l2_ui_army& army, L2ARMYCMD cmd) {
  using Unit = const l2_ui_army&;
  const auto enemies = [&](int range) { return battle.GetArmyInRange(army, range, ARMY_FILTER::ENEMY); };
  // The filter is seen from `other`, not from the army that gives the command: ENEMY around an
  // enemy counts our own side, and ALLY counts its comrades.
  const auto next_to = [&](Unit other, ARMY_FILTER filter) { return battle.GetArmyInRange(other, 1, filter).size(); };
  const auto standing_on = [&](TERRAIN terrain) {
    return Where(enemies(4), [&](Unit enemy) { return battle.grid.GetTerrian(enemy.GridXY()) == terrain; });
  };
  switch (cmd) {
    case TONGCHANG:
    case YIJI:
    case TUJI:
    case LUOSHI:
      return enemies(1);
    case YIQI:
      // The army itself is one of the two, so one more of its side must stand beside the enemy.
      return Where(enemies(1), [&](Unit enemy) { return next_to(enemy, ARMY_FILTER::ENEMY) >= 2; });
    case GONGSHI:
      return Where(enemies(l2_helper::CalcShecheng(army)),
                   [&](Unit enemy) { return army.isAttacker() || !enemy.isSkill(SKILL::TENGJIA); });
    case HUOJIAN: {
      UnitList targets = enemies(l2_helper::CalcShecheng(army));
      // Those with TENGJIA come first, and both groups keep their former order.
      std::stable_partition(targets.begin(), targets.end(),
                            [](const l2_ui_army* enemy) { return enemy->isSkill(SKILL::TENGJIA); });
      return targets;
    }
    case FUBING:
      return standing_on(TERRAIN::SEN);
    case HUNLUAN:
      return Where(enemies(1), [](Unit enemy) { return !enemy.Hunluan(); });
    case NEIHONG:
      return Where(enemies(1), [&](Unit enemy) { return next_to(enemy, ARMY_FILTER::ALLY) >= 1; });
    case SHOUSHI:
      return Where(battle.GetArmyInRange(army, 1, ARMY_FILTER::ALLY), [](Unit ally) { return ally.Hunluan(); });
    case GUWU:
    case ZHILIAO:
      return battle.GetArmyInRange(army, 1, ARMY_FILTER::ALLY, /*includeMyself=*/true);
    case JILI:
    case XIANSHU:
      return battle.UnitsOfSide(army.isAttacker());
    case LUOSHA:
      return standing_on(TERRAIN::SHAN);
    case SHUIJI:
      return Where(standing_on(TERRAIN::SHUI), [](Unit enemy) { return !enemy.isSkill(SKILL::SHUISHEN); });
    case YAOSHU:
      return enemies(3);
    case HUANSHU:
      return enemies(4);
    case LUANSHE:
      return enemies(l2_helper::CalcShecheng(army));
    case FENFA:
      // A single enemy beside the army is not enough and gives an empty list.
      return enemies(1).size() >= 2 ? enemies(1) : UnitList();
    case MENGSHOU:
      return enemies(2);
    case TIAODOU:
      return enemies(6);
    default:
      // HUOJI and MIEHUO end here too, as `MakeEntry` gets their armies from cells.
      return {};
  }
}

CellList FiresAround(const Battle& battle, const l2_ui_army& army) {
  const auto around = Neighbours(army.GridXY());
  CellList cells(around.begin(), around.end());
  cells.push_back(army.GridXY());
  // Neighbours off the grid go as well, since no fire is ever reported there.
  std::erase_if(cells, [&](GRIDXY cell) { return !battle.grid.GetFire(cell); });
  return cells;
}

CellList GetMoveRange(const Battle& battle, const l2_ui_army& army, GRIDXY from, bool check_stay) {
  // With the zone of control switched on, a march may enter a cell beside an enemy but not go on
  // from it.
  const auto next_to_enemy = [&](GRIDXY cell) {
    return std::ranges::any_of(Neighbours(cell), [&](GRIDXY next) {
      const l2_ui_army* other = battle.grid.GetArmy(next);
      return other && other->IsEnemyOf(army);
    });
  };
  // The total cost must stay below this number, so mobility 7 pays for a cost of 6, and with
  // `Sugong` for 16.
  const int mobility = army.Formation().Jidong(army.Group()) + (army.Sugong() ? kSugongMobility : 0);
  CellList cells = battle.grid.GetMoveRange(from, mobility, army,
                                            battle.story.Config().zoc ? next_to_enemy : l2_battle_map::ZOCChecker());
  // Done after the walk and not during it, because an army may pass through a cell held by its own
  // side without being able to stop there.
  if (check_stay) std::erase_if(cells, [&](GRIDXY cell) { return !battle.grid.CanStay(cell, army); });
  return cells;
}

}  // namespace quorvel
