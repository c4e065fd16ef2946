#pragma once

#include "campaign/commands/command_steps.h"
#include "campaign/commands/information.h"

namespace quorvel {

class ui_adshelper;
class ui_setting;

// The player's side of the campaign scene: the command bar, its menus and the frame in which each command runs. It is
// added to the scene beside the turn machine, with which it registers itself.
class l1_cmd : public Node, public CommandLayer {
 public:
  using Command = Task<> (*)(CommandSteps&);

  explicit l1_cmd(l1_logic& logic);

  void InitCmd() override;
  bool InCmd() const override { return m_inCmd; }
  void ClosePanels() override;
  void OfferAdBonus(bool idle) override;
  Task<> PlayerCanmouAdviseDev(DataGroup& group) override;
  Task<> PrepareDefence(DataBattle& battle, ArmyList candidates) override;

  void OnBtnNeizheng();
  void OnBtnRenshi();
  void OnBtnWaijiao();
  void OnBtnJunshi();
  void OnBtnQingbao();
  void OnBtnSys();

  void OnBtnRun();
  void OnBtnLoad() { OpenSaves(false); }
  void OnBtnSave() { OpenSaves(true); }
  void OnBtnSetting();
  void OnBtnHelpDoc();
  void OnBtnAdsHelp();
  void OnBtnGameEnd();
  void OnBtnInfoList(InfoList kind, std::string title);
  void OnBtnHeroList();
  void OnBtnCityMapview();
  void OnBtnTestAttack();

  // The month of the game in which the player last accepted a reward. It is not saved.
  static inline int m_monthgoneads = 0;

 private:
  struct MenuRow {
    const char* label;
    Action start;
  };
  enum class Cost { Free, Order };

  void Update() override;

  // command_menus.cpp
  void BuildBar();
  void ShowMenu(ui_dynmenu& menu, float left, std::vector<MenuRow> rows, int columns = 2, float least_width = 0);
  MenuRow CommandRow(const char* label, Command command, Cost cost);
  void GuanzhiConroute();

  // Takes the place of whatever routine is running.
  void Begin(const std::function<Task<>()>& start);
  void CmdEnter();
  void CmdExit();
  Task<> Run(Command command, Cost cost);

  // system_commands.cpp
  // `question` is the text itself.
  Task<> AskBefore(std::string question, Action deed);
  void OpenSaves(bool to_save);
  bool AdBonusDue() const;
  Task<> OfferVideo();
  Task<> PlayVideo();

  l1_logic& logic_;
  CommandSteps steps_;
  ui_setting& m_uisetting;
  ui_adshelper& m_uiadshelper;
  TaskHandle routine_;
  bool m_inCmd = false;
};

}  // namespace quorvel
