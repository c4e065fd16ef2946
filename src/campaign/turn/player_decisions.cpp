/*
 * Puts the questions that only a human player can answer: the fate of a captive, the choice of a
 * new lord and the choice of a governor. A captive's case is a loop in Hearing, where each round
 * shows the dialog, waits for one button and acts on it, until he joins, is released or is killed.
 * What earlier rounds used up is kept in may_recruit_ and watched_. The other two questions repeat
 * their table for as long as an answer is compulsory.
 */
#include "campaign/turn/player_decisions.h"

#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "core/services/ads.h"
#include "engine/base/random.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

using Choice = CampaignSteps::Choice;

constexpr int kBonusOfVideo = 10;
constexpr int kBestChance = 99;
constexpr float kTreasureCardSeconds = 10;

// One captive before his captor.
class Hearing {
 public:
  // A captive who is himself a lord can never be recruited, so that button is off from the start.
  Hearing(l1_logic& logic, DataHero& lord, DataHero& captive)
      : logic_(logic), lord_(lord), captive_(captive), may_recruit_(!captive.isMaster()) {}

  Task<ZHANFU_STATE> Run() {
    const ui_proczhanfu& dialog = logic_.m_proczhanfu;
    logic_.m_l1_heroinfo.Show(captive_);
    co_await logic_.Say(captive_, LANG::str("TLK_ZHANFU_LET_ME_GO_1"));
    for (;;) {
      co_await Ask();
      if (dialog.DengyongClicked) {
        const bool agrees = co_await Recruit();
        if (agrees) co_return ZHANFU_STATE::JOIN;
      } else if (dialog.ShifangClicked) {
        co_await logic_.Say(captive_, PartingWords());
        co_return ZHANFU_STATE::RELEASE;
      } else if (dialog.ChuzhanClicked) {
        co_await logic_.Say(captive_, LANG::str("TLK_ZHANFU_KILL_1"));
        captive_.state = HEROSTATE::DEAD;
        co_return ZHANFU_STATE::KILL;
      } else if (dialog.MoshouClicked) {
        co_await Confiscate();
      } else {
        // Ask returns on one of five buttons and four are handled above, so this is the reward
        // button.
        co_await OfferVideo();
      }
    }
  }

 private:
  // Run reads the button flags after this has closed the dialog. Close must therefore leave them
  // standing, and Show must clear them, or the next round would act on the previous tap without
  // waiting.
  Task<> Ask() {
    ui_proczhanfu& dialog = logic_.m_proczhanfu;
    logic_.m_l1_heroinfo.Show(captive_);
    dialog.Show(captive_, may_recruit_, true, true);
    // The video is offered only while it can still help: before the recruitment attempt, once per
    // captive, and with a video ready to play.
    ui_tool::setButtonState(*dialog.m_btnreward, may_recruit_ && !watched_ && AdsManager::Instance().isRvReady());
    co_await WaitUntil([&dialog] {
      return dialog.DengyongClicked || dialog.ShifangClicked || dialog.ChuzhanClicked || dialog.MoshouClicked ||
             dialog.RewardClicked;
    });
    dialog.Close();
  }

  Task<bool> Recruit() {
    // There is one attempt per captive. After a refusal the dialog comes back without this choice
    // and without the video.
    may_recruit_ = false;
    const bool agrees = CalcDengyong(lord_, captive_, 0, watched_ ? kBonusOfVideo : 0);
    const char* answer = "TLK_ZHANGU_INSIST_1";
    if (agrees) answer = GameRandom().Range(0, 2) ? "TLK_ZHANFU_I_SURRENDER_YOU_1" : "TLK_ZHANFU_I_SURRENDER_YOU_2";
    co_await logic_.Say(captive_, LANG::str(answer));
    co_return agrees;
  }

  std::string PartingWords() const {
    static constexpr std::array kLines = {"TLK_ZHANFU_SHIFANG_1", "TLK_ZHANFU_SHIFANG_2", "TLK_ZHANFU_SHIFANG_3"};
    return LANG::format(GameRandom().Pick(kLines), lord_.ToColorStr());
  }

  Task<> Confiscate() {
    // A copy, because the picked rows are indices into this list and the transfers below take
    // items away from the captive.
    const std::vector<int> items = captive_.items;
    const CampaignSteps::RowTapped show_card = [&](int row) { logic_.m_uiitem.Show(items[row], kTreasureCardSeconds); };
    const std::vector<int> rows = co_await logic_.PickRows(
        Listv3Helper::FromItemlist(items), static_cast<int>(items.size()), Choice::Optional, "", show_card);
    for (int row : rows) TransferItem(items[row], captive_, lord_);
    logic_.m_uiitem.Close();
  }

  Task<> OfferVideo() {
    if (!AdsManager::Instance().isRvReady()) co_return;
    // The value subtracted counts against success: 30 gives a chance of 70, shown as rising to 80.
    // With 5 the chance is 95, and the raised one is held at 99 instead of 105.
    const int chance = std::clamp(100 - PreCalcDengyong(lord_, captive_, 0), 0, kBestChance);
    // The raised chance is the one that the recruitment then rolls with.
    const bool wanted = co_await logic_.Confirm(
        LANG::format("REWARD_INCREASE_ZHANFU_DENGYONG_RATE", chance, std::min(chance + kBonusOfVideo, kBestChance)));
    if (!wanted) co_return;
    const ADSHOW_RS result = co_await AdsManager::Instance().ShowRV();
    // A video broken off leaves the flag false, so no bonus is given and the offer can be made
    // again.
    watched_ = result == ADSHOW_RS::COMPLETED;
    if (!watched_) co_await logic_.Message(LANG::str("REWARD_CANCELED"));
  }

  l1_logic& logic_;
  DataHero& lord_;
  DataHero& captive_;
  bool may_recruit_;
  bool watched_ = false;
};

}  // namespace

Task<> PlayerProcZhanfu(l1_logic& logic, DataGroup& wingroup, DataArmy& darmy) {
  Hearing hearing(logic, *wingroup.Master(), *darmy.m_hero);
  darmy.m_zhanfustate = co_await hearing.Run();
  logic.m_l1_heroinfo.Close();
}

Task<> PlayerSelectNewMaster(l1_logic& logic, DataGroup& group) {
  const std::vector<DataHero*> candidates =
      logic.story().GetHeroByFilter([&](const DataHero& hero) { return hero.group == &group && hero.isWork(); });
  const std::string request = LANG::str("MSG_SELECT_A_NEW_LORD");
  logic.CloseDynUI();
  co_await logic.Message(request);
  // Declining the confirmation leads back to the table, and the loop ends only once a lord is set.
  // The candidates must therefore hold at least one officer.
  while (!group.Master()) {
    DataHero* heir = co_await logic.PickOfficer(candidates, Choice::Forced, request);
    if (!heir) continue;
    const bool sure = co_await logic.Confirm(LANG::format("CFM_SURE_TO_SET_LORD", heir->ToColorStr()));
    if (sure) group.SetMaster(heir);
  }
  co_await logic.Message(LANG::format("MSG_BECOME_LORD", LordName(group)));
}

Task<> RenmingTaishouInternalCoroutine(l1_logic& logic, DataCity& destcity, bool force) {
  const std::string request = LANG::str("TIPS_CMD_RENMING_TAISHO");
  const Choice choice = force ? Choice::Forced : Choice::Optional;
  logic.CloseDynUI();
  logic.Tip(request);
  DataHero* governor = nullptr;
  // When forced, an empty answer brings the table up again, so the city must have officers;
  // SelectTaishou turns away empty cities before it calls this.
  do {
    governor = co_await logic.PickOfficer(destcity.m_herolist, choice, request);
  } while (force && !governor);
  logic.CloseDynUI();
  if (!governor) co_return;
  co_await logic.Message(LANG::format("MSG_SB_BECOME_TAISHOU", destcity.ToColorStr(), governor->ToColorStr()));
  destcity.SetTaishou(governor);
}

}  // namespace quorvel
