/*
 * Builds the table from which a computer faction draws its tasks. The lord's yexin sets each
 * weight, and RefreshWeight lays the weights end to end as shares between 0 and 1, against which
 * AITask::Holds tests a draw.
 */
#include "campaign/ai/tasks.h"

#include "campaign/rules/military.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

// At ambition 10, JUNSHI_BUSHU weighs 125000 and JINGONG 15000. QIANZHI_DIREN turns negative below
// 2: ambition 1 gives -4000.
int WeightOf(TASK task, int ambition) {
  switch (task) {
    case TASK::JUNSHI_BUSHU:
      return 25000 + 10000 * ambition;
    case TASK::JUNSHI_FAZHAN:
      return 6000 + 10000 * ambition;
    case TASK::RENCAI_FAZHAN:
      return 6000 + 10000 * (17 - ambition);
    case TASK::CHENGSHI_FAZHAN:
      return 6000 + 10000 * (16 - ambition);
    case TASK::QIANZHI_DIREN:
      return 6000 + 10000 * (ambition - 2);
    case TASK::JINGONG:
      return 6000 + 1000 * (ambition - 1);
  }
  return 0;
}

}  // namespace

AITask::AITask(TASK task, const DataGroup& group)
    : Task(task), Weight(static_cast<float>(WeightOf(task, group.Master()->yexin))) {}

std::string AITask::ToString() const { return Format("{0},{1}", EnumName(Task), Weight); }

std::vector<AITask> GetAITaskList(const DataGroup& group) {
  std::vector<AITask> tasks;
  // Relies on the TASK values running from 0 to JINGONG without a gap.
  for (int task = 0; task <= static_cast<int>(TASK::JINGONG); ++task) tasks.emplace_back(TASK{task}, group);
  RefreshWeight(tasks);
  return tasks;
}

// Weights 1 and 3 become 0 to 0.25 and 0.25 to 1. Call it again after changing a weight, or the
// old shares remain.
void RefreshWeight(std::vector<AITask>& tasks) {
  float sum = 0;
  for (const AITask& task : tasks) sum += task.Weight;
  float run = 0;
  for (AITask& task : tasks) {
    task.actionrate_low = run;
    run += task.Weight / sum;
    task.actionrate_high = run;
  }
}

void AIAnalyze(const DataGroup& group) {
  for (DataCity* city : group.GetCities()) UpdateRisk(*city);
}

void AILog(std::string_view text) {
  if (m_ailog) LogInfo(Format("AI:{0}", text));
}

}  // namespace quorvel
