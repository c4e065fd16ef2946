#pragma once

#include <optional>
#include <span>

#include "battle/rules/formulas.h"
#include "battle/rules/path_finder.h"

// What the computer expects of a fight, and how it rates the cells from which to fight it.
namespace quorvel::tactics {

// The soldiers that an attack would cost each side.
struct Exchange {
  int dealt = 0;
  int taken = 0;

  Exchange& operator+=(Exchange other) { return *this = {dealt + other.dealt, taken + other.taken}; }
};

// As the `tuji` of a prediction.
inline constexpr int kChargeWeight = 2;

Exchange PreCalcNormalDamage(const Battle& battle, const l2_helper::Stance& source, const l2_ui_army& dest, int tuji);
Exchange PreCalcArchDamage(const Battle& battle, const l2_helper::Stance& source, const l2_ui_army& dest, bool fired);
// The damage dealt, and the weight of a kill if it is one.
int GainOf(const Battle& battle, Exchange exchange, const l2_ui_army& dest);

int CalcPathMetric(const Battle& battle, int steps);
// The index of the last cell of the path that a day's march from `from` reaches, or -1.
int TestMoving(const Battle& battle, const l2_ui_army& army, GRIDXY from, std::span<const GRIDXY> path);
// Days of marching, 20 at most; 0 for a path that is empty or cannot be walked.
int CalcTurnsOfMoving(const Battle& battle, const l2_ui_army& army, std::span<const GRIDXY> path);

// One cell to go to.
struct TargetPos {
  GRIDXY pos;
  const l2_ui_army* dest = nullptr;  // the enemy to attack from there; null for a castle cell or the camp
  int score = 0;
  int zx1 = FormatInfo::FORMAT_NONE;  // the formation in which the attack scores best
};

// The cells that the army can reach and attack the target from: in the way it now fights, or with the bow.
CellList CalcAttackPos(const Battle& battle, const PathFinder& ways, const l2_ui_army& source, const l2_ui_army& dest);
CellList CalcAttackPosAdv(const Battle& battle, const PathFinder& ways, const l2_ui_army& source,
                          const l2_ui_army& dest);

// Rates a cell for the army as it is formed. `dest` may be null.
TargetPos CalcTargetPosScore(const Battle& battle, PathFinder& ways, const l2_ui_army& source, GRIDXY pos,
                             const l2_ui_army* dest);
// Rates it by the best attack that any of these formations has from there.
TargetPos CalcTargetPosScoreAdv(const Battle& battle, PathFinder& ways, const l2_ui_army& source, GRIDXY pos,
                                const l2_ui_army& dest, std::span<const FormatInfo* const> formations);

std::optional<GRIDXY> GetBestAttackPosEx(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);

}  // namespace quorvel::tactics
