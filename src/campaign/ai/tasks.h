#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records/story.h"

// A computer faction has no plan: each month it draws tasks at random, weighted by its lord's ambition.
namespace quorvel {

QUORVEL_NAMED_ENUM(TASK, JUNSHI_BUSHU = 0, JUNSHI_FAZHAN = 1, RENCAI_FAZHAN = 2, CHENGSHI_FAZHAN = 3, QIANZHI_DIREN = 4,
                   JINGONG = 5);

// One task and its share of the draw.
struct AITask {
  AITask(TASK task, const DataGroup& group);

  bool Holds(float seek) const { return seek > actionrate_low && seek < actionrate_high; }
  std::string ToString() const;

  TASK Task;
  float Weight;  // a negative one makes the shares around it overlap
  float actionrate_low = 0, actionrate_high = 0;
  bool Finished = false;
};

std::vector<AITask> GetAITaskList(const DataGroup& group);
void RefreshWeight(std::vector<AITask>& tasks);

// Brings the danger of the faction's cities up to date.
void AIAnalyze(const DataGroup& group);

inline bool m_ailog = true;
void AILog(std::string_view text);

}  // namespace quorvel
