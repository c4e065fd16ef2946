/*
 * Runs the campaign's monthly turn as a chain of events: each handler does its phase and sends the
 * event that starts the next. A month goes from its start through the computer factions to the
 * human ones, one at a time, and then to the change of month. m_interrupt carries the reason a
 * scene was left or a turn ended, and it decides whether FsmOperation resumes a faction or takes
 * the next one from the queue. A war leaves this chain and comes back through FsmInit, which
 * rejoins it at the phase that was interrupted.
 */
#include <algorithm>
#include <utility>

#include "campaign/rules/advice.h"
#include "campaign/rules/data_checks.h"
#include "campaign/rules/economy.h"
#include "campaign/turn/battle_outcome.h"
#include "campaign/turn/computer_turn.h"
#include "campaign/turn/controller.h"
#include "campaign/turn/month.h"
#include "campaign/turn/succession.h"
#include "core/records/story_host.h"
#include "core/storage/log.h"
#include "core/store/run_mode.h"

namespace quorvel {
namespace {

constexpr int kSavedSeconds = 4;

}  // namespace

// Running routines are stopped before the next handler starts, so a handler sends its event as its
// last act.
void l1_logic::SendEvent(FSM_EVENT event) {
  StopAllRoutines();
  StartAsync([&] { return FsmRun(event); });
}

// TURN keeps ResumedFaction from handing the turn back to the same faction, so FsmOperation takes
// the next in the queue, or ends the month when none is left.
void l1_logic::EndTurn() {
  m_interrupt = L1_INTERRUPT::TURN;
  SendEvent(FSM_EVENT::NEXT_PLAYER);
}

Task<> l1_logic::FsmRun(FSM_EVENT event) {
  switch (event) {
    using enum FSM_EVENT;
    case INIT:
      return FsmInit();
    case NEW_ENTER:
    case NEXTMONTH:
      return FsmMonthStart();
    case MONTHSTART_OK:
      return FsmEvent();
    case EVENT_OK:
    case BATTLE_END_AI:
      return FsmAIOperation();
    case AI_OK:
    case NEXT_PLAYER:
    case BATTLE_END_PLAYER:
    case SAVELOAD_END:
      return FsmOperation();
    case OPERATION_OK:
      return FsmNextMonth();
    case NONE:
      break;
  }
  return []() -> Task<> { co_return; }();
}

// FsmOperation gives control back: it makes the map scrollable again and calls CmdIdle once the
// advice is over.
void l1_logic::TakeControl() {
  CmdDisable();
  m_l1_map.Scrollable = false;
}

Task<> l1_logic::FsmInit() {
  using enum L1_INTERRUPT;
  DataStory& game = story();
  const L1_INTERRUPT reason = m_interrupt;
  const bool new_game = reason == NEW || reason == TURN;
  if (new_game) {
    m_last_save.reset();
    game.player.year = game.info.year;
    game.player.month = game.info.month;
  }
  TakeControl();
  UpdateBGBySeason();
  game.curGroup = nullptr;
  CloseDynUI();
  m_ui_info.SetTime(game.Year(), game.Month());
  m_ui_info.SetGroupInfo(nullptr);
  m_ui_info.SetCmdNum(0, 0);
  UpdateMetaGroup();
  Log::Run("L1: enter with :" + EnumName(reason));
  ui_gametip::ShowATip(TIP_SCENE::L1);

  if (new_game) {
    if (reason == NEW) co_await game.m_scriptContent->Handle_StoryStart();
    // NEW becomes TURN here, so the first FsmOperation finds no faction to resume and builds its
    // queue.
    m_interrupt = TURN;
    SendEvent(FSM_EVENT::NEW_ENTER);
  } else if (reason == BATTLE_PLAYER || reason == BATTLE_AI) {
    // The header shows the faction whose turn the war interrupted, not an empty lord, under the report.
    const DataBattle& war = *game.m_battle;
    if (const DataGroup* in_turn = game.groups.Find(war.m_groupa_id)) {
      m_ui_info.SetGroupInfo(game.MetaGroups.Find(war.m_groupa_id));
      // The remaining commands can be below zero; the header then shows 0.
      m_ui_info.SetCmdNum(std::max(in_turn->m_cmdnum, 0), in_turn->m_cmdnum_max);
    }
    MoveCamToCity(war.m_defend_city->id);
    co_await FillVacancies(*this);
    co_await ShowZhanbao(*this);
    co_await ProcBattleResult(*this);
    if (RunMode::dev) DbgDataCheck(game);
    // A computer's war returns to DoAI for the rest of its phase, a player's war to the faction
    // that was giving orders.
    SendEvent(reason == BATTLE_AI ? FSM_EVENT::BATTLE_END_AI : FSM_EVENT::BATTLE_END_PLAYER);
  } else {
    if (reason == LOAD) co_await game.m_scriptContent->Handle_StoryLoad();
    // m_interrupt stays as it was, because ResumedFaction still has to tell a load from the other
    // returns.
    SendEvent(FSM_EVENT::SAVELOAD_END);
  }
}

Task<> l1_logic::FsmMonthStart() {
  TakeControl();
  ui_gametip::ShowATip(TIP_SCENE::L1);
  co_await FillVacancies(*this);
  // Once the game is won this wait never ends, so the month goes no further.
  co_await CheckWin(*this);
  SendEvent(FSM_EVENT::MONTHSTART_OK);
}

Task<> l1_logic::FsmEvent() {
  TakeControl();
  SendEvent(FSM_EVENT::EVENT_OK);
  co_return;
}

Task<> l1_logic::FsmAIOperation() {
  TakeControl();
  co_await FillVacancies(*this);
  m_ui_info.ShowGroupDetail(Stage::Current().Portrait());
  const bool left_for_battle = co_await l1_ai::DoAI(*this);
  // No event is sent: the battle's return through FsmInit starts this phase again. m_players_turn
  // stays unset until DoAI finishes without a battle.
  if (left_for_battle) co_return;
  m_players_turn = true;
  SendEvent(FSM_EVENT::AI_OK);
}

// The faction whose turn a scene change interrupted, unless it has ended meanwhile.
DataGroup* l1_logic::ResumedFaction() {
  using enum L1_INTERRUPT;
  const DataPlayer& player = story().player;
  DataGroup* group = story().GetGroup(player.groupid);
  // After TURN or BATTLE_AI no human turn was under way, so there is nothing to resume.
  if (m_interrupt == TURN || m_interrupt == BATTLE_AI || !group || !group->isplayer) return nullptr;
  if (m_interrupt != NONE) group->m_cmdnum_max = CalcCmdNum(*group);
  // Only a load takes the remaining commands from the player record; after a save or a battle the
  // faction keeps its own count.
  if (m_interrupt == LOAD) group->m_cmdnum = player.cmdnum;
  return group;
}

DataGroup* l1_logic::NextHumanFaction() {
  DataPlayer& player = story().player;
  // The flag is read and cleared in one step, so the queue is built once after each computer phase
  // and later calls only shorten it. With factions 3 and 5 queued, the first call returns 3, the
  // second 5 and the third null.
  if (std::exchange(m_players_turn, false)) {
    player.playerque.clear();
    for (const DataGroup* group : story().groups) {
      if (group->isplayer && !group->isdead) player.playerque.push_back(group->id);
    }
  }
  while (!player.playerque.empty()) {
    player.groupid = player.playerque.front();
    // Removed before the check, so a faction that is gone or no longer human is skipped and the
    // loop still ends.
    player.playerque.erase(player.playerque.begin());
    DataGroup* group = story().GetGroup(player.groupid);
    if (!group || !group->isplayer) continue;
    player.cmdnum = group->m_cmdnum = group->m_cmdnum_max = CalcCmdNum(*group);
    return group;
  }
  return nullptr;
}

Task<> l1_logic::FsmOperation() {
  // Read now, because m_interrupt is reset before the message is shown.
  const bool saved = m_interrupt == L1_INTERRUPT::SAVE && m_last_save;
  CmdDisable();
  CloseDynUI();
  co_await FillVacancies(*this);
  // Resuming is tried first, since NextHumanFaction takes an entry off the queue and refills the
  // commands.
  DataGroup* group = ResumedFaction();
  if (!group) group = NextHumanFaction();
  story().curGroup = group;
  if (!group) {
    // Without this, an older reason such as LOAD would last into the next month and could resume a
    // faction instead of starting the queue.
    m_interrupt = L1_INTERRUPT::TURN;
    SendEvent(FSM_EVENT::OPERATION_OK);
    co_return;
  }

  m_interrupt = L1_INTERRUPT::NONE;
  m_l1_map.Scrollable = true;
  UpdateMetaGroup();
  m_ui_info.SetCmdNum(group->m_cmdnum, group->m_cmdnum_max);
  MoveCamToGroup(group->id);
  PlayEffect(EFFECT::PLAYER_TURN);
  while (m_l1_map.AutoScrolling()) co_await NextFrame();
  // 0 stands for a mask not yet drawn; any other value is kept, so resuming a turn does not draw
  // again.
  if (group->m_marketmask == 0) group->m_marketmask = GenNewMarketMask(*group);
  co_await Advise(*group);
  co_await m_l1_cmd->PlayerCanmouAdviseDev(*group);
  CmdIdle();
  // Once the map is the player's again, and while he goes on.
  if (saved) {
    const std::string date = LANG::format("SAVE_DATE", story().Year(), story().Month());
    m_uisysinfo.ShowSysInfo(LANG::format("MSG_SAVED_IN_SLOT", m_last_save->slot, date), kSavedSeconds);
  }
}

// A faction without a Canmou gets no hints. The hints are gathered first and then spoken one by
// one, with half a second after each.
Task<> l1_logic::Advise(DataGroup& group) {
  if (!group.Canmou()) co_return;
  std::vector<std::string> hints;
  if (OpensSeason(story().Month())) hints = SeasonalHints(group);
  if (CanMarket(group)) hints.push_back(LANG::str("TALK_MARKET_OPEN"));
  for (const std::string& hint : hints) {
    co_await Say(*group.Canmou(), hint);
    co_await WaitSeconds(0.5f);
  }
}

Task<> l1_logic::FsmNextMonth() {
  TakeControl();
  CloseDynUI();
  co_await FillVacancies(*this);
  co_await OnMonthIncreace(*this);
  month_ended.Raise();
  SendEvent(FSM_EVENT::NEXTMONTH);
}

}  // namespace quorvel
