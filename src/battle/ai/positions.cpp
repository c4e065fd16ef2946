/*
 * Predicts the losses of a fight and turns them into scores for the cells an army could go to. The
 * candidate cells come from CalcAttackPos or CalcAttackPosAdv, which keep those the army can reach
 * and stay on. Each is then rated by expected damage, less the cost of the way, with bonuses from
 * battle.cfg.cur_metric. GetBestAttackPosEx runs the whole chain for a single target. The
 * predictions change neither army, so many cells can be tried for one decision.
 */
#include "battle/ai/positions.h"

#include <algorithm>

#include "battle/rules/menu.h"

namespace quorvel::tactics {
namespace {

using namespace l2_helper;

constexpr int kLongestMarch = 20;

int ArrowDamage(const Battle& battle, const Stance& source, const Stance& dest, bool fired) {
  // TENGJIA stops plain arrows entirely, but not burning ones.
  if (!fired && dest.army.isSkill(SKILL::TENGJIA)) return 0;
  const int damage = CalcGongshi(battle, source, dest);
  return fired ? WithFireArrows(battle, damage, dest.army) : damage;
}

CellList CellsWithin(const Battle& battle, const PathFinder& ways, const l2_ui_army& source, const l2_ui_army& dest,
                     int range) {
  CellList cells = battle.grid.GetRange(dest.GridXY(), range);
  // An empty result is possible and means that there is nowhere to attack from; callers have to
  // allow for it.
  std::erase_if(cells, [&](GRIDXY cell) { return !battle.grid.CanStay(cell, source) || !ways.Reaches(cell); });
  return cells;
}

int MoveScore(const Battle& battle, PathFinder& ways, GRIDXY pos) {
  return -CalcPathMetric(battle, static_cast<int>(ways.WayTo(pos).size()));
}

int FightScore(const Battle& battle, const Stance& source, const l2_ui_army& dest) {
  const int attack = battle.cfg.cur_metric.attack;
  const l2_ui_army& army = source.army;
  if (Beside(army.GridXY(), dest.GridXY())) {
    const Exchange melee = PreCalcNormalDamage(battle, source, dest, 0);
    return melee.dealt + attack - melee.taken;
  }
  const bool shoots_by_staying = source.cell == army.GridXY() && !army.isSkill(SKILL::QISHE);
  // The weight counts twice for an archer that shoots from where it stands: with damage 200 and
  // weight 50, staying gives 300 and moving 250. With QISHE there is no such bonus, so staying has
  // no advantage.
  return CalcGongshi(battle, source, dest) + attack + (shoots_by_staying ? attack : 0);
}

int ShelterScore(const Battle& battle, const l2_ui_army& army, GRIDXY pos) {
  const AIMetricL2& weights = battle.cfg.cur_metric;
  // Only the surplus of Shangbing over the soldiers counts: 3000 against 1000 gives 2000, 1000
  // against 3000 gives 0.
  int score = std::clamp(army.Shangbing() - army.Shibing(), 0, DataHero::ShibingMax);
  if (army.Shangbing() > 0 && battle.IsShelter(army.GridXY())) score += weights.keep_recovery;
  if (battle.grid.GetL2Tile(pos).m_occput != army.isAttacker()) score += weights.occuptcity;
  return score;
}

int CampRaidScore(const Battle& battle, const l2_ui_army& army, const CellList& path) {
  const int days = CalcTurnsOfMoving(battle, army, path);
  // With a weight of 100, a camp one day away is worth 300 and one two days away 100. Longer
  // marches give nothing, and neither does the 0 days returned for a path that cannot be walked.
  return battle.cfg.cur_metric.occuptcity * (days == 1 ? 3 : days == 2 ? 1 : 0);
}

int MeleeScore(const Battle& battle, const Stance& source, const l2_ui_army& dest, int tuji) {
  const Exchange melee = PreCalcNormalDamage(battle, source, dest, tuji);
  // Losses count half as long as the army survives them: of 1000 soldiers, losing 400 costs 200
  // points, but losing all 1000 costs the full 1000.
  return GainOf(battle, melee, dest) - (melee.taken < source.army.Shibing() ? melee.taken / 2 : melee.taken);
}

int ShootingScore(const Battle& battle, const Stance& source, const l2_ui_army& dest) {
  const AIMetricL2& weights = battle.cfg.cur_metric;
  const l2_ui_army& army = source.army;
  const int distance = Distance(source.cell, dest.GridXY());
  const Exchange volley = PreCalcArchDamage(battle, source, dest, army.isSkill(SKILL::HUOJIAN));
  // Each cell of distance adds archrangestep, which rewards shooting from afar.
  int score = GainOf(battle, volley, dest) + distance * weights.archrangestep - volley.taken;
  // A further bonus applies where the target's own shooting range is too short to reach back.
  if (CalcShecheng(dest) < distance) score += weights.outof_archrange;
  if (source.cell != army.GridXY() && !army.isSkill(SKILL::QISHE)) score -= weights.inposition;
  return score;
}

int BestAttackScore(const Battle& battle, const Stance& source, const l2_ui_army& dest) {
  // Shooting is the starting score for any cell. Melee can replace it only beside the target, and
  // the charge only in a formation with RUSH.
  int score = ShootingScore(battle, source, dest);
  if (Beside(source.cell, dest.GridXY())) {
    score = std::max(score, MeleeScore(battle, source, dest, 0));
    if (source.formation.hasAttr(FORMAT_ATTR_PREFIX::RUSH)) {
      score = std::max(score, MeleeScore(battle, source, dest, kChargeWeight));
    }
  }
  // Taking another formation would end the turn without BUZHEN, so such a plan loses zxchange and
  // must be better by more than that to win.
  const bool costs_the_turn = source.formation.id != source.army.Zhenxing() && !source.army.isSkill(SKILL::BUZHEN);
  return costs_the_turn ? score - battle.cfg.cur_metric.zxchange : score;
}

}  // namespace

Exchange PreCalcNormalDamage(const Battle& battle, const Stance& source, const l2_ui_army& dest, int tuji) {
  const int dealt = CalcDamage(battle, source, dest, tuji);
  // A target that would be wiped out doesn't strike back. Otherwise its blow is reckoned from its
  // strength before the losses.
  return {dealt, dealt < dest.Shibing() ? CalcDamage(battle, dest, source, 0) : 0};
}

Exchange PreCalcArchDamage(const Battle& battle, const Stance& source, const l2_ui_army& dest, bool fired) {
  // Arrows come back only from a target with HUISHE that has the shooter's cell within its own
  // range.
  const bool returned = dest.isSkill(SKILL::HUISHE) && Distance(source.cell, dest.GridXY()) <= CalcShecheng(dest);
  return {ArrowDamage(battle, source, dest, fired),
          returned ? ArrowDamage(battle, dest, source, dest.isSkill(SKILL::HUOJIAN)) : 0};
}

int GainOf(const Battle& battle, Exchange exchange, const l2_ui_army& dest) {
  // Dealing 800 to an army of 700 with a kill weight of 500 gives 1300. The damage isn't cut down
  // to the soldiers left.
  return exchange.dealt + (exchange.dealt >= dest.Shibing() ? battle.cfg.cur_metric.kill : 0);
}

// Every two steps cost one point on top of movestep: 6 steps with a movestep of 10 give (6 + 20) /
// 2 = 13, and 5 steps give 12, as the division rounds down.
int CalcPathMetric(const Battle& battle, int steps) { return (steps + 2 * battle.cfg.cur_metric.movestep) / 2; }

int TestMoving(const Battle& battle, const l2_ui_army& army, GRIDXY from, std::span<const GRIDXY> path) {
  // Without the stay check, cells that the army may only pass through count too. The search then
  // runs from the far end, so gaps earlier in the path don't matter.
  const CellList range = GetMoveRange(battle, army, from, /*check_stay=*/false);
  int last = static_cast<int>(path.size()) - 1;
  while (last >= 0 && std::ranges::count(range, path[last]) == 0) --last;
  return last;
}

int CalcTurnsOfMoving(const Battle& battle, const l2_ui_army& army, std::span<const GRIDXY> path) {
  GRIDXY start = army.GridXY();
  for (int day = 1; day <= kLongestMarch; ++day) {
    const int last = TestMoving(battle, army, start, path);
    if (last < 0) return 0;
    // The next day starts from the cell reached, with the rest of the path. Seven cells at three a
    // day leave 4, then 1, then none: three days. A day that reaches no cell at all ends the count
    // with 0.
    start = path[last];
    path = path.subspan(last + 1);
    if (path.empty()) return day;
  }
  return kLongestMarch;
}

CellList CalcAttackPos(const Battle& battle, const PathFinder& ways, const l2_ui_army& source, const l2_ui_army& dest) {
  const int range = source.m_attacktype == AI_ATTACK_TYPE::ARCHER ? CalcShecheng(source) : 1;
  return CellsWithin(battle, ways, source, dest, range);
}

CellList CalcAttackPosAdv(const Battle& battle, const PathFinder& ways, const l2_ui_army& source,
                          const l2_ui_army& dest) {
  return CellsWithin(battle, ways, source, dest, CalcShecheng(source));
}

TargetPos CalcTargetPosScore(const Battle& battle, PathFinder& ways, const l2_ui_army& source, GRIDXY pos,
                             const l2_ui_army* dest) {
  TargetPos rated{pos, dest};
  if (dest) {
    rated.score = FightScore(battle, Stance(source, pos, source.Formation()), *dest) + MoveScore(battle, ways, pos);
  } else if (battle.IsShelter(pos)) {
    rated.score = ShelterScore(battle, source, pos) + MoveScore(battle, ways, pos);
  }
  // Only defenders get the camp bonus, and it comes on top of the other scores. A cell that has
  // neither a target nor shelter would otherwise stay at 0.
  if (!source.isAttacker() && battle.isAttackerBase(pos)) rated.score += CampRaidScore(battle, source, ways.WayTo(pos));
  return rated;
}

TargetPos CalcTargetPosScoreAdv(const Battle& battle, PathFinder& ways, const l2_ui_army& source, GRIDXY pos,
                                const l2_ui_army& dest, std::span<const FormatInfo* const> formations) {
  TargetPos rated{.pos = pos, .dest = &dest, .zx1 = source.Zhenxing()};
  // Scores can be negative, so an empty optional, not 0, marks that no formation has been rated
  // yet.
  std::optional<int> best;
  for (const FormatInfo* formation : formations) {
    // Formations that can't shoot as far as the target are left out. If that excludes them all,
    // the result keeps the present formation and a score of 0.
    if (CalcShecheng(*formation, source.Hero()) < Distance(pos, dest.GridXY())) continue;
    const int score = BestAttackScore(battle, Stance(source, pos, *formation), dest);
    // A tie keeps the earlier formation, so the order of the list matters.
    if (best && score <= *best) continue;
    best = score;
    rated.zx1 = formation->id;
  }
  if (best) rated.score = *best + MoveScore(battle, ways, pos);
  return rated;
}

std::optional<GRIDXY> GetBestAttackPosEx(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest) {
  // One PathFinder serves both the filtering and the scoring of all the cells.
  PathFinder ways(battle.grid, source);
  std::vector<TargetPos> rated;
  for (GRIDXY cell : CalcAttackPos(battle, ways, source, dest)) {
    rated.push_back(CalcTargetPosScore(battle, ways, source, cell, &dest));
  }
  if (rated.empty()) return std::nullopt;
  return std::ranges::max(rated, {}, &TargetPos::score).pos;
}

}  // namespace quorvel::tactics
