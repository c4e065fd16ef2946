/*
 * Turns likes, kinship, loyalty and ability into chances and changes of loyalty. For recruitment,
 * RefusalByTies gives a base rate, PreCalcDengyong adjusts it by ability and difficulty, and
 * CalcDengyong rolls against the result. PreCalcDengyong makes no roll of its own, which lets
 * CalcBestDengyongSource compare candidates by the same rate. Elsewhere the distance between an
 * officer and his lord sets how much loyalty he starts with, gains from a gift or loses over time.
 */
#include "campaign/rules/personnel.h"

#include <cmath>

#include "campaign/rules/levels.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr int kHalfLikeCycle = 75;
constexpr int kLeastRefusal = 20;
constexpr int kSureRefusal = 100;
constexpr int kUnshakableLoyalty = 90;
constexpr int kRefusalOfUnattached = 60;

int Percent(int value) { return std::clamp(value, 0, 100); }

bool IsParentOrChild(const DataHero& a, const DataHero& b) { return a.parentid == b.id || b.parentid == a.id; }

// Family 0 stands for none, so two officers who both have 0 are not related.
bool IsSameFamily(const DataHero& a, const DataHero& b) { return a.family != 0 && a.family == b.family; }

const DataHero* LordOf(const DataHero& hero) { return hero.group ? hero.group->m_master : nullptr; }

// A faction between lords gives nobody to dislike.
int DistanceTo(const DataHero* lord, const DataHero& hero) { return lord ? CalcLikeCycle(hero.like, lord->like) : 0; }

bool ServesHuman(const DataHero& hero) { return hero.group && hero.group->isplayer; }

int RefusalByTies(const DataHero& source, const DataHero& dest) {
  const StoryConfig& options = source.story->Config();
  // A serving officer starts from his loyalty, anyone else from 60.
  int rate = dest.isWork() ? dest.zhong : kRefusalOfUnattached;
  if (options.family_rel && IsParentOrChild(source, dest)) rate = Percent(rate - 10);
  if (options.family_rel && IsSameFamily(source, dest)) rate = Percent(rate - 10);
  if (options.like_rel) {
    // Dislike of his present lord makes him easier to win: a distance of 40 takes off 20.
    rate -= std::clamp(DistanceTo(LordOf(dest), dest) / 2, 0, 50);
    // A recruiter at distance 30 changes nothing; 10 takes off 20, and 60 or more adds 30. The sum
    // is only brought back to 0..100 at the end.
    rate += std::clamp(CalcLikeCycle(source.like, dest.like) - 30, -30, 30);
  }
  return Percent(rate);
}

}  // namespace

int CalcLikeCycle(int a, int b) {
  const int distance = std::abs(a - b);
  return distance > kHalfLikeCycle ? distance - kHalfLikeCycle : distance;
}

// Only the first hermit on the list can be found, and only by someone whose two abilities together
// beat his; a tie finds nobody.
DataHero* CalcSousuoHero(const DataHero& hero) {
  if (hero.city->m_herolistYinshi.empty()) return nullptr;
  DataHero* hermit = hero.city->m_herolistYinshi.front();
  if (hero.Zheng() + hero.Mei() <= hermit->Zheng() + hermit->Mei()) return nullptr;
  const int roll = GameRandom().Range(0, 100);
  LogInfo(Format("yr={0}", roll));
  return roll > 50 ? hermit : nullptr;
}

int PreCalcDengyong(const DataHero& source, const DataHero& dest, int /*gold*/) {
  if (dest.zhong >= kUnshakableLoyalty) return kSureRefusal;
  int rate = RefusalByTies(source, dest);
  for (const auto ability : {&DataHero::Zhi, &DataHero::Zheng, &DataHero::Mei}) {
    // Each ability shifts the rate by at most 5, so the three together by at most 15. A lead of 8
    // still takes off only 5.
    rate = Percent(rate - std::clamp((source.*ability)() - (dest.*ability)(), -5, 5));
  }
  rate = std::clamp(rate + (dest.isWork() ? dest.yiqi : 0), kLeastRefusal, kSureRefusal);
  const DataStory& story = *source.story;
  // Difficulty scales the rate for a human faction but shifts it for the others: in the first
  // setting 60 becomes 48 or 65. Either can leave the range, as 90 * 1.3 does, hence the second
  // clamp.
  rate = ServesHuman(source) ? ToInt(rate * PerDifficulty{0.8f, 1.1f, 1.3f, 1.0f}.In(story))
                             : rate + PerDifficulty{5, -5, -15, 0}.In(story);
  return std::clamp(rate, kLeastRefusal, kSureRefusal);
}

bool CalcDengyong(const DataHero& source, const DataHero& dest, int gold, int add) {
  // The deduction comes after the clamp, so it can go below the usual minimum: 20 with an `add` of
  // 30 gives -10, and the attempt succeeds on any roll.
  const int rate = PreCalcDengyong(source, dest, gold) - add;
  LogInfo(Format("dengyong dfrate={0}", rate));
  return GameRandom().Range(0, 100) > rate;
}

DataHero* CalcBestDengyongSource(const DataHero& target, const DataGroup& source) {
  DataHero* best = nullptr;
  // A rate of 71 is still accepted. Equal rates replace the earlier choice, so the last of the
  // best candidates wins.
  int threshold = 71;
  for (DataHero* candidate : GetFreeHeros(source)) {
    const int rate = PreCalcDengyong(*candidate, target, kDengyongPrice);
    if (rate > threshold) continue;
    best = candidate;
    threshold = rate;
  }
  return best;
}

int CalcLijian(const DataHero& source, const DataHero& dest) {
  if (dest.zhong >= DataHero::kZhongLimit) return 0;
  // An officer without a lord stands in for him, so the average is just his own wit.
  const DataHero& lord = LordOf(dest) ? *LordOf(dest) : dest;
  const int rivals = (dest.Zhi() + lord.Zhi()) / 2;
  // Equal wits give 0.5. For a human faction a difficulty entry of -0.2 then leaves 0.3.
  float rate = static_cast<float>(source.Zhi()) / static_cast<float>(source.Zhi() + rivals);
  rate += (ServesHuman(source) ? PerDifficulty{0.0f, -0.2f, -0.3f, 0.0f} : PerDifficulty{0.0f, 0.1f, 0.2f, 0.0f})
              .In(*source.story);
  LogInfo(Format("lijian rate :{0}", rate));
  return GameRandom().Value() < std::clamp(rate, 0.0f, 1.0f) ? GameRandom().Range(2, 6) : 0;
}

int CalcZhongGrow(const DataHero& dest, int gold) {
  const DataHero* lord = LordOf(dest);
  if (!lord) return 0;
  const auto root = [](int value) { return std::sqrt(static_cast<float>(value)); };
  // Grows with the distance from the lord, from 2 at distance 0 to 17 at 75, so the root below is
  // never zero. At distance 70 it is 16, and 100 gold with a lord's charm of 81 gives 10 * 9 / 4 /
  // 5 = 4.5.
  const int reserve = (DistanceTo(lord, dest) - kHalfLikeCycle) / 5 + 17;
  float gain = std::min(root(gold) * root(lord->Mei()) / root(reserve) / 5, 15.0f);
  // The bonus comes after the limit of 15, so it can lift the gain above that. Entries of 0 skip
  // the roll.
  if (const int luck = PerDifficulty{5, 3, 0, 0}.In(*dest.story); luck > 0 && ServesHuman(dest)) {
    gain += GameRandom().Range(1, luck);
  }
  return ToInt(gain);
}

int CalcNewZhong(const DataHero& hero, const DataGroup& group) {
  const DataHero* lord = group.m_master;
  int loyalty = std::max(0, 100 - DistanceTo(lord, hero) / 3);
  // Kinship adds 10 without passing 100: 70 becomes 80, and 95 becomes 100. A parent or child of
  // the same family gets both bonuses.
  if (lord && IsParentOrChild(hero, *lord)) loyalty = std::min(loyalty, 90) + 10;
  if (lord && IsSameFamily(hero, *lord)) loyalty = std::min(loyalty, 90) + 10;
  if (group.isplayer) loyalty += PerDifficulty{20, 10, 0, 0}.In(*group.story);
  return std::min(loyalty, DataHero::ZhongMax);
}

void RefreshZhongByNewMaster(DataGroup& group) {
  for (DataHero* hero : group.GetDataHeros()) {
    // Loyalty at the limit or above is left alone, so such officers keep it under a new lord.
    if (hero->zhong < DataHero::kZhongLimit) hero->zhong = CalcNewZhong(*hero, group);
  }
}

void ZhongDecCommon(DataHero& hero) {
  // Integer division spares small dislikes: a distance of 9 costs nothing, 45 costs 4.
  if (hero.zhong < DataHero::kZhongLimit) hero.SetZhong(hero.zhong - DistanceTo(LordOf(hero), hero) / 10);
}

float CalcAdvSucc(const DataHero& adviser, float act_succ) {
  constexpr int kInfallible = 108;
  const int wit = adviser.Zhi();
  // The bounds are ordered because wit may exceed 108. A wit of 54 gives 0.5 to 1.0 before
  // act_succ is added.
  return GameRandom().Range(std::min(wit, kInfallible), std::max(wit, kInfallible)) / float{kInfallible} + act_succ;
}

std::vector<DataHero*> GetChildren(const DataHero& hero) {
  return hero.story->GetHeroByFilter([&](const DataHero& other) { return other.parentid == hero.id && !other.Dead(); });
}

std::vector<DataHero*> GetFreeHeros(const DataGroup& group) {
  return group.story->GetHeroByFilter([&](const DataHero& hero) { return hero.groupid == group.id && hero.isFree(); });
}

}  // namespace quorvel
