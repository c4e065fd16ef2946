/*
 * Converts between experience and unlocked skills through one table, with a row for each growth
 * class and a column for each skill.
 */
#include "core/records/skill.h"

#include <algorithm>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// Rows must rise from left to right, because CalcSkillValid counts the thresholds met and takes
// that for the number of skills unlocked in order.
constexpr int m_exptab[kGrowClasses][kSkillLevels] = {
    {700, 1300, 2600, 5200, 8000, 12000},       {1000, 2000, 4000, 8000, 16000, 32000},
    {1000, 2000, 3000, 4000, 5000, 50000},      {1200, 2400, 4800, 9600, 14400, 28800},
    {1300, 2600, 5200, 8000, 12000, 16000},     {2400, 4800, 9600, 12000, 18000, 24000},
    {3000, 6000, 9000, 12000, 15000, 18000},    {6000, 12000, 18000, 27000, 36000, 45000},
    {10000, 13000, 16000, 19000, 22000, 25000}, {10000, 11000, 12000, 30000, 31000, 32000},
    {11000, 12000, 21000, 22000, 41000, 42000}, {12000, 18000, 24000, 36000, 48000, 60000},
    {15000, 21000, 27000, 33000, 39000, 51000}, {20000, 25000, 30000, 35000, 40000, 45000},
    {24000, 28000, 32000, 36000, 40000, 48000}, {30000, 35000, 40000, 45000, 50000, 60000}};

}  // namespace

int CalcSkillValid(int exp, int grow) {
  // Only logs: the clamp below then picks the nearest row, so class 20 is treated as class 15.
  if (grow < 0 || grow >= kGrowClasses) LogError(Format("grow err:{0}", grow));
  const auto& thresholds = m_exptab[std::clamp(grow, 0, kGrowClasses - 1)];
  // Reaching a threshold exactly is enough. In class 0, 2600 experience meets 700, 1300 and 2600
  // and gives 3.
  return static_cast<int>(std::ranges::count_if(thresholds, [exp](int needed) { return exp >= needed; }));
}

int GetExpByLevel(int level, int grow) {
  if (level >= 0 && level < kSkillLevels && grow >= 0 && grow < kGrowClasses) return m_exptab[grow][level];
  LogError(Format("grow/level err:{0}-{1}", grow, level));
  return 0;
}

}  // namespace quorvel
