/*
 * Works out a faction's starting stocks from its ruler, and the food its soldiers eat from the
 * difficulty, the months played and its farming techs. The starting stocks need m_master to be
 * linked.
 */
#include "core/store/supplies.h"

#include <algorithm>

#include "engine/base/numbers.h"

namespace quorvel {
namespace {

// What 10000 soldiers eat in a day.
float DailyRation(const DataStory& story) {
  switch (story.Config().difficult) {
    case StoryDifficult::EASY:
      return 3;
    case StoryDifficult::NORMAL:
      return 4;
    case StoryDifficult::HARD:
      // Grows by 1 a year: 7 after 24 months, and no more than 16 from month 132 on.
      return std::clamp(static_cast<float>(story.MonthGone()) / 12 + 5, 0.0f, 16.0f);
  }
  const int years = story.MonthGone() / 12;  // whole years
  return static_cast<float>(years + 10);
}

float SavedByFarming(const DataGroup& group) {
  if (group.HasTech(TECH_ITEM::TUNTIAN_LV3)) return 3;
  if (group.HasTech(TECH_ITEM::TUNTIAN_LV2)) return 2;
  return group.HasTech(TECH_ITEM::TUNTIAN_LV1) ? 1 : 0;
}

}  // namespace

int CalcInitGold(const DataGroup& group) {
  const DataHero& ruler = *group.m_master;
  return ToInt((ruler.zhi * 0.1f + 15 + ruler.lenjing) * 200);
}

int CalcInitFood(const DataGroup& group) {
  const DataHero& ruler = *group.m_master;
  return ToInt((ruler.wu * 0.1f + ruler.yongmeng + 20) * 500);
}

int CalcBinliangNeedNormal(const DataStory& story, const DataGroup* group, int shibing, int days) {
  float rate = DailyRation(story);
  if (group) {
    rate = std::clamp(rate - SavedByFarming(*group), 0.0f, 100.0f);
    if (!group->isplayer) rate /= 2;
  }
  // On NORMAL with TUNTIAN_LV2 the rate is 4 - 2 = 2, halved to 1 for a computer faction, so 10000
  // soldiers eat 30 in 30 days. The float rate comes first, which keeps the product out of int
  // range limits.
  return ToInt(rate * shibing * days / 10000);
}

}  // namespace quorvel
