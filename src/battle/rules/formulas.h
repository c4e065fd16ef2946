#pragma once

#include "battle/rules/battle.h"

// The battle's balance. Those named CalcUpdate and Add also apply their result.
namespace quorvel::l2_helper {

// What becomes of the loser of a duel.
QUORVEL_NAMED_ENUM(PK_RESULT, NONE = 0, UNDERREST = 1, KILL = 2);

// An army where it stands and as it is formed, or where and as the computer imagines it.
struct Stance {
  Stance(const l2_ui_army& army) : Stance(army, army.GridXY(), army.Formation()) {}
  Stance(const l2_ui_army& army, GRIDXY cell, const FormatInfo& formation)
      : army(army), cell(cell), formation(formation) {}

  const l2_ui_army& army;
  GRIDXY cell;
  const FormatInfo& formation;
};

// The soldiers that the target loses. `tuji` weighs the bravery of both, as in a charge.
int CalcDamage(const Battle& battle, const Stance& source, const Stance& dest, int tuji);
int CalcAttackNormal(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);
int CalcGongshi(const Battle& battle, const Stance& source, const Stance& dest);
// What arrows do more when they burn.
int WithFireArrows(const Battle& battle, int damage, const l2_ui_army& dest);
// The worth of the defended city's walls, before any limit.
float WallValue(const Battle& battle);

int CalcShecheng(const FormatInfo& formation, const DataHero& hero);
inline int CalcShecheng(const l2_ui_army& army) { return CalcShecheng(army.Formation(), army.Hero()); }
ZHENXING_TYPE Terrain2ZhengxingType(TERRAIN terrain);

// These give the change that was applied.
int AddShiqi(l2_ui_army& army, int shiqi);
int AddXunlian(l2_ui_army& army, int xunlian);
// Part of a loss becomes wounded.
void CalcUpdateShangbing(l2_ui_army& army, int damage);
int CalcUpdateHuifuShangbing(l2_ui_army& army);
int CalcUpdateHuoDamage(const Battle& battle, l2_ui_army& army);
// `source` may be null.
int CalcUpdateSkillCommonDamage(const Battle& battle, const l2_ui_army* source, l2_ui_army& dest, int maxdamage,
                                float shangbing_rate);

// The chance, 0..1, of a stratagem against an army.
float PreCalcSkillCommon2(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);
float CalcAvgSkillCommon(const Battle& battle, const l2_ui_army& source, const UnitList& targets);

// Rolls.
bool CalcSkillCommon(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);
bool CalcSkillCommon(const Battle& battle, const l2_ui_army& source);
bool CalcHuoji(const Battle& battle, const l2_ui_army& source, GRIDXY xy);
bool CalcHuoshi(const Battle& battle, const DataHero& hero);
bool CalcRetrieveFromSkillCommon(const Battle& battle, const l2_ui_army& army);
bool CriticalAttack(const Battle& battle, const DataHero& hero);
bool CalcAcceptYiji(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);
// Whether the computer challenges.
bool CalcReqYiji(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);
PK_RESULT CalcPKRs(const Battle& battle, const DataHero& win, const DataHero& lose);
bool CalcQingguo(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest);
// The morale that the target loses.
int CalcWeifeng(const Battle& battle, const l2_ui_army& source, const l2_ui_army& dest, int damage);

// The soldiers won over in a day.
int CalcGongxin2(const l2_ui_army& source, const l2_ui_army& dest);
// By how much the source's officer is the better duellist at present.
int DuelEdge(const l2_ui_army& source, const l2_ui_army& dest);

}  // namespace quorvel::l2_helper
