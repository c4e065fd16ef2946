#pragma once

#include "campaign/rules/entry_reason.h"
#include "campaign/turn/command_layer.h"
#include "campaign/turn/steps.h"
#include "engine/base/event.h"

namespace quorvel {

class ui_simwar;

// The controller of the campaign scene and its turn machine. A month is the victory test, the computer factions, each
// human faction in turn, and the month's processing. The longer flows are functions that take the controller: see
// month.h, computer_turn.h, battle_outcome.h and succession.h.
class l1_logic : public CampaignSteps, public CampaignEntry {
 public:
  static constexpr const char* kScene = "l1map";

  enum class FSM_EVENT {
    NONE = 0,
    INIT = 1,
    BATTLE_END_AI = 2,
    BATTLE_END_PLAYER = 3,
    SAVELOAD_END = 4,
    NEW_ENTER = 5,
    MONTHSTART_OK = 7,
    EVENT_OK = 8,
    AI_OK = 9,
    OPERATION_OK = 10,
    NEXT_PLAYER = 11,
    NEXTMONTH = 12
  };

  // There must be a game in play.
  l1_logic();
  ~l1_logic() override;
  // Null outside the campaign scene.
  static l1_logic* Instance() { return m_inst; }

  DataStory& story() const { return *story_; }
  // Null in the computer's phase.
  DataGroup* CurGroup() const { return story_->curGroup; }

  void SendEvent(FSM_EVENT event);
  // The human faction in turn has finished its month.
  void EndTurn();
  // Links the current war and leaves for the battle scene, to come back with `reason`.
  void HandOffBattle(L1_INTERRUPT reason);

  // Enters and leaves the mode in which the player may give a command.
  void CmdIdle();
  void CmdDisable();
  // Hides every panel and menu, the command bar included.
  void CloseDynUI();
  // Refreshes the city markers, the faction summaries and the header.
  void UpdateMetaGroup();
  void UpdateBGBySeason();

  ui_simwar& m_uisimwar;
  CommandLayer* m_l1_cmd = nullptr;  // set before the scene starts
  DataCity* m_lastcity = nullptr;
  bool debug_log_liang = false;
  // The computer plays on when no human faction is left.
  bool spectating = false;
  Event<> month_ended;
  // A computer faction sends these armies against a city, before the city is marked as attacked.
  Event<const DataGroup&, const DataCity&, const ArmyList&> attack_sent;
  // A computer faction's war is about to be fought, with both sides and their allies in the record.
  Event<const DataBattle&> war_joined;

 private:
  void Awake() override;
  void Start() override;

  Task<> FsmRun(FSM_EVENT event);
  Task<> FsmInit();
  Task<> FsmMonthStart();
  Task<> FsmEvent();
  Task<> FsmAIOperation();
  Task<> FsmOperation();
  Task<> FsmNextMonth();

  void TakeControl();
  DataGroup* ResumedFaction();
  DataGroup* NextHumanFaction();
  Task<> Advise(DataGroup& group);
  void OnCityClicked(int cityid);
  void OnMapClicked();
  void DropFocus();

  static inline l1_logic* m_inst = nullptr;
  std::shared_ptr<DataStory> story_;  // shared, since loading a game replaces the store's before the scene goes
  bool m_players_turn = false;        // the queue of human factions is to be rebuilt
};

}  // namespace quorvel
