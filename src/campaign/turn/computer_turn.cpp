/*
 * Plays the month of each computer faction in turn. DoAI queues their ids, PlayMonth hands out
 * commands and keeps drawing tasks by chance, and RunTask carries out the one drawn. When an
 * attack leaves a battle for the player, true passes up through all of them and the faction stays
 * at the head of the queue. The next call, with the interrupt at BATTLE_AI, goes on with that
 * faction and the commands it has left.
 */
#include "campaign/turn/computer_turn.h"

#include "campaign/ai/attack_plans.h"
#include "campaign/ai/civil_tasks.h"
#include "campaign/ai/military_tasks.h"
#include "campaign/ai/tasks.h"
#include "campaign/rules/data_checks.h"
#include "campaign/rules/economy.h"
#include "campaign/turn/succession.h"
#include "engine/base/engine_log.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

constexpr float kDefectorSpeed = 50;

// Failed takes the task off this month's list, Done leaves it open for another draw, and
// LeftForBattle breaks off the turn.
enum class TaskResult { Done, Failed, LeftForBattle };

Task<> ReportHeroJoin(l1_logic& logic, const DataHero& hero) {
  co_await logic.Message(LANG::format("HAPPEN_SURRENDER", hero.ToColorStr(), LordName(*hero.group)));
  co_await WaitSeconds(1);
}

// The ride is shown just between neighbouring cities, and the message appears when the officer was
// taken from a human. The result tells whether the faction acted, which is not the same as winning
// someone.
Task<bool> HuntOfficers(l1_logic& logic, DataGroup& group) {
  const Headhunt hunt = AIRencaiFazhan(group);
  if (hunt.won && isNbs(*hunt.from, *hunt.won->city)) {
    logic.MoveCamToCity(hunt.from->id);
    co_await logic.m_l1_map.PlayHeroMoveAsync(*hunt.from, *hunt.won->city, kDefectorSpeed);
  }
  if (hunt.from_human) co_await ReportHeroJoin(logic, *hunt.won);
  co_return hunt.acted;
}

// An attack that was settled on the spot, or not made, leaves the task open for another draw.
Task<TaskResult> AIJinGong(l1_logic& logic, DataGroup& group) {
  DataCity* target = AIChooseTarget(group);
  if (!target) co_return TaskResult::Done;
  const bool left_for_battle = co_await l1_ai::AIProcAttack(logic, group, *target);
  DbgDataCheck(logic.story());
  co_return left_for_battle ? TaskResult::LeftForBattle : TaskResult::Done;
}

Task<TaskResult> RunTask(l1_logic& logic, DataGroup& group, TASK task) {
  bool done = false;
  switch (task) {
    case TASK::JUNSHI_BUSHU:
      done = AIJunshiBushu(group);
      if (done) DbgDataCheck(logic.story());
      break;
    case TASK::JUNSHI_FAZHAN:
      done = AIJunshiFazhan(group);
      break;
    case TASK::RENCAI_FAZHAN:
      done = co_await HuntOfficers(logic, group);
      break;
    case TASK::CHENGSHI_FAZHAN:
      done = AIChengshiFazhan(group);
      break;
    case TASK::QIANZHI_DIREN:
      done = AIQianzhiDiren(group);
      break;
    case TASK::JINGONG:
      co_return co_await AIJinGong(logic, group);
  }
  co_return done ? TaskResult::Done : TaskResult::Failed;
}

void ShowCommands(l1_logic& logic, const DataGroup& group) {
  // The number of commands can drop below zero, which is shown as 0.
  logic.m_ui_info.SetCmdNum(std::max(group.m_cmdnum, 0), group.m_cmdnum_max);
}

// Weights are refreshed before each draw because an earlier one may have removed a task. A single
// random number then decides which task runs.
Task<bool> Draw(l1_logic& logic, DataGroup& group, std::vector<AITask>& tasks) {
  RefreshWeight(tasks);
  const float seek = GameRandom().Value();
  for (AITask& task : tasks) {
    if (!task.Holds(seek)) continue;
    const TaskResult result = co_await RunTask(logic, group, task.Task);
    if (result == TaskResult::LeftForBattle) co_return true;
    ShowCommands(logic, group);
    task.Finished = result == TaskResult::Failed;
    if (task.Finished) break;
    // The task may have moved officers away and left a city without a governor.
    co_await CheckNeedTaishou(logic);
  }
  // Removal waits until the loop is over, since erasing inside it would upset the iteration.
  std::erase_if(tasks, [](const AITask& task) { return task.Finished; });
  AIAnalyze(group);
  co_return false;
}

// The most commands a faction can have also limits its draws, so with six commands there are at
// most six draws even if a task spends none. A resumed month keeps its remaining commands but
// builds its task list afresh, so tasks that failed before the battle can be drawn again.
Task<bool> PlayMonth(l1_logic& logic, DataGroup& group, bool resumed) {
  logic.m_ui_info.SetGroupInfo(logic.story().MetaGroups.Find(group.id));
  logic.Tip(LANG::format("MSG_AI_TURN", LordName(group)));
  if (!resumed) group.m_cmdnum_max = group.m_cmdnum = CalcCmdNum(group);
  ShowCommands(logic, group);
  co_await WaitSeconds(0.1f);

  AIAnalyze(group);
  std::vector<AITask> tasks = GetAITaskList(group);
  LogInfo(Format("AI:{0} 军,野心={1},cmd={2}", group.Master()->DebugName(), group.Master()->yexin, group.m_cmdnum));
  // A failed attack can be the end of the attacker.
  for (int draws = group.m_cmdnum_max; draws > 0 && group.m_cmdnum >= 1 && !tasks.empty() && !group.isdead; --draws) {
    const bool left_for_battle = co_await Draw(logic, group, tasks);
    if (left_for_battle) co_return true;
  }
  RefreshShengwang(group);
  logic.UpdateMetaGroup();
  co_return false;
}

// Accepts null, so the result of a lookup can be passed straight in.
bool IsComputer(const DataGroup* group) { return group && !group->isplayer && !group->isdead; }

}  // namespace

// Accepts two interrupts: TURN starts a new round and BATTLE_AI resumes one; anything else is
// logged and ends the call. The interrupt is set back to TURN before play goes on.
Task<bool> l1_ai::DoAI(l1_logic& logic) {
  const DataStory& story = logic.story();
  bool resumed = l1_logic::m_interrupt == L1_INTERRUPT::BATTLE_AI;
  if (!resumed && l1_logic::m_interrupt != L1_INTERRUPT::TURN) {
    LogError("interrupt err:" + EnumName(l1_logic::m_interrupt));
    co_return false;
  }
  l1_logic::m_interrupt = L1_INTERRUPT::TURN;
  if (!resumed) {
    group_que.clear();
    for (const DataGroup* group : story.groups) {
      // Ids are queued instead of pointers and looked up again at each turn, as a faction may be
      // destroyed by one that plays before it.
      if (IsComputer(group)) group_que.push_back(group->id);
    }
  }
  logic.UpdateMetaGroup();
  // A faction leaves the queue after its month, so the early return below keeps it at the front.
  // The resumed flag holds for the first faction alone; those after it get fresh commands.
  for (; !group_que.empty(); group_que.pop_front(), resumed = false) {
    DataGroup* group = story.GetGroup(group_que.front());
    if (!IsComputer(group)) continue;
    if (!story.MetaGroups.Contains(group->id)) {
      LogError(Format("metagroups miss group:{0}", group->id));
      continue;
    }
    const bool left_for_battle = co_await PlayMonth(logic, *group, resumed);
    if (left_for_battle) co_return true;
  }
  co_return false;
}

}  // namespace quorvel
