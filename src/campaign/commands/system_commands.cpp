/*
 * Handles the buttons outside the ordinary commands: ending the turn, quitting, saving and
 * loading, settings, help and the bonus for watching a video. Ending the turn and quitting pass
 * through AskBefore, which runs the deed only after the player agrees. The video path goes from
 * the button through the checks in OfferVideo to PlayVideo, and only a completed video reaches
 * GrantBonus. The month of the last video is kept in the command object to limit how often the
 * bonus is offered.
 */
#include "campaign/commands/command_controller.h"
#include "campaign/rules/entry_reason.h"
#include "core/services/ads.h"
#include "core/services/misc.h"
#include "engine/platform/system.h"
#include "menus/panels/entry.h"
#include "menus/panels/settings.h"

namespace quorvel {
namespace {

constexpr int kBonusGoldPerCity = 400, kBonusFoodPerCity = 800;
constexpr int kCountdownSeconds = 3;

// The computer's factions get half as much as the viewer, and other humans nothing.
Task<> GrantBonus(CommandSteps& steps) {
  for (DataGroup* group : steps.story().Groups()) {
    const bool viewer = group == &steps.faction();
    // Fallen factions and human players other than the viewer are skipped.
    if (group->isdead || (group->isplayer && !viewer)) continue;
    const int cities = static_cast<int>(group->GetCities().size());
    // The product is formed before the halving. With three cities the viewer gets 1200 gold and
    // 2400 food, and a computer faction 600 and 1200.
    const int gold = kBonusGoldPerCity * cities / (viewer ? 1 : 2),
              food = kBonusFoodPerCity * cities / (viewer ? 1 : 2);
    group->gold += gold;
    group->food += food;
    if (viewer) co_await steps.Message("GET_REWARD", gold, food);
  }
}

}  // namespace

Task<> l1_cmd::AskBefore(std::string question, Action deed) {
  logic_.CloseDynUI();
  const bool sure = co_await logic_.Confirm(std::move(question));
  // Refusing puts the command bar back to idle. Agreeing disables it before the deed runs, so no
  // other command can be started from it in between.
  if (!sure) co_return logic_.CmdIdle();
  logic_.CmdDisable();
  deed();
}

void l1_cmd::OnBtnRun() {
  PlayEffect(EFFECT::BTN);
  Begin([this] { return AskBefore(LANG::str("SURE_TO_NEXT_MONTH"), [this] { logic_.EndTurn(); }); });
}

void l1_cmd::OnBtnGameEnd() {
  // Nothing is saved on the way out: the question says what goes with it.
  const std::optional<SavePoint>& saved = CampaignEntry::m_last_save;
  const std::string question =
      saved ? LANG::format("CFM_QUIT_SINCE_SAVE", saved->slot, LANG::format("SAVE_DATE", saved->year, saved->month))
            : LANG::str("CFM_QUIT_NEVER_SAVED");
  Begin([this, question] { return AskBefore(question, [] { Misc::LoadScene("startscene"); }); });
}

void l1_cmd::OpenSaves(bool to_save) {
  // Running routines are stopped first, and the two flags are set before the scene loads because
  // they tell it how it was opened.
  StopAllRoutines();
  SaveLoadEntry::m_isSave = to_save;
  SaveLoadEntry::m_fromStart = false;
  Misc::LoadScene("loadgame");
}

void l1_cmd::OnBtnSetting() { m_uisetting.Show(); }

void l1_cmd::OnBtnHelpDoc() { logic_.m_uihelper.Open(); }

bool l1_cmd::AdBonusDue() const {
  // At most one video per game month: once one has been started this month, the recorded month
  // equals the current one and the first test fails.
  return m_monthgoneads < logic_.story().MonthGone() && AdsManager::Instance().isRvReady();
}

void l1_cmd::OnBtnAdsHelp() {
  Begin([this] { return OfferVideo(); });
}

Task<> l1_cmd::OfferVideo() {
  if (!NetworkReachable()) co_return co_await steps_.Message("NEED_INTERNET_CONNECTION");
  if (!AdBonusDue()) co_return co_await steps_.Message("NO_REWARD");
  const bool wanted = co_await steps_.Confirm("PRE_REWARD_TIPS");
  if (!wanted) co_return;
  CmdEnter();
  // Asked again because the video may have become unavailable while the question was open. In that
  // case nothing plays and the month is not marked as used.
  if (AdsManager::Instance().isRvReady()) co_await PlayVideo();
  CmdExit();
}

Task<> l1_cmd::PlayVideo() {
  ui_sysinfo& line = logic_.m_uisysinfo;
  // Marked before the countdown, so a video that is broken off or fails also uses up this month's
  // offer.
  m_monthgoneads = logic_.story().MonthGone();
  for (int left = kCountdownSeconds; left > 0; --left) {
    line.ShowSysInfo(LANG::format("ADS_WILL_START_IN", left), 0);
    co_await WaitSeconds(1);
  }
  line.ShowSysInfo("PLAYING...", 0);
  const ADSHOW_RS result = co_await AdsManager::Instance().ShowRV();
  line.CloseSysInfo();
  if (result == ADSHOW_RS::COMPLETED) co_return co_await GrantBonus(steps_);
  co_await steps_.Message("GET_REWARD_FAILED");
}

}  // namespace quorvel
