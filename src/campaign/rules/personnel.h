#pragma once

#include "core/records/story.h"

// Finding, winning and keeping officers. `source` acts and `dest` is acted upon.
namespace quorvel {

inline constexpr int kDengyongPrice = 500;

// The distance of two places on the cycle of likes.
int CalcLikeCycle(int a, int b);

// The hermit whom he finds in his city, or null.
DataHero* CalcSousuoHero(const DataHero& hero);

// The rate, 20..100, at which `dest` refuses to be recruited. Gold does not move him.
int PreCalcDengyong(const DataHero& source, const DataHero& dest, int gold);
// Rolls a recruitment, with the refusal rate lowered by `add`.
bool CalcDengyong(const DataHero& source, const DataHero& dest, int gold, int add);
// The faction's free officer best placed to recruit `target`; null when nobody has a fair chance.
DataHero* CalcBestDengyongSource(const DataHero& target, const DataGroup& source);

// The loyalty that `dest` loses to sown discord; 0 for a failure.
int CalcLijian(const DataHero& source, const DataHero& dest);
// The loyalty that a gift brings.
int CalcZhongGrow(const DataHero& dest, int gold);
// The loyalty of an officer who joins the faction.
int CalcNewZhong(const DataHero& hero, const DataGroup& group);
void RefreshZhongByNewMaster(DataGroup& group);
// He loses loyalty by how little he likes his lord.
void ZhongDecCommon(DataHero& hero);

// How sure an adviser is of a plan.
float CalcAdvSucc(const DataHero& adviser, float act_succ);

// Those who are not dead.
std::vector<DataHero*> GetChildren(const DataHero& hero);
// The faction's officers who have not acted this month, in the story's order.
std::vector<DataHero*> GetFreeHeros(const DataGroup& group);

}  // namespace quorvel
