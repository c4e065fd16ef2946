/*
 * Runs the boot as one coroutine: it converts old files, installs and loads the data, fetches the
 * release configuration, then blinks a prompt until a tap opens the start scene. Conversion and
 * loading return false to end the boot, and AsyncStart then asks the stage to quit. Reasons for a
 * failure go out through on_failure, which Game keeps for the exit message.
 */
#include "app/pre_start.h"

#include "core/services/db_update.h"
#include "core/services/misc.h"
#include "core/services/preference.h"
#include "core/services/push_notification.h"
#include "core/services/release_version.h"
#include "core/services/sound_manager.h"
#include "core/storage/install.h"
#include "core/storage/upgrades.h"
#include "core/store/datacenter.h"
#include "core/store/run_mode.h"
#include "engine/base/engine_log.h"
#include "engine/platform/preference_store.h"
#include "menus/menu_parts.h"

namespace quorvel {
namespace {

constexpr int kFrameRate = 30;
constexpr float kBlinkSeconds = 1;
constexpr float kRollbackNoticeSeconds = 2;

}  // namespace

void PrepareForFirstRunning(bool force) {
  constexpr const char* kInstalledKey = "INIT";
  PreferenceStore& preferences = PreferenceStore::Current();
  if (force || preferences.GetInt(kInstalledKey) == 0) {
    // The steps run from left to right and stop at the first that fails.
    if (!InitStoryDB() || !InitSysDB() || !InitDefaultResPack()) {
      throw std::runtime_error("cannot install the game's data in " + GameDB::GetPersistenPath().string());
    }
    // Written only after all three steps succeeded, so a failed installation is tried again at the
    // next start.
    preferences.SetInt(kInstalledKey, 1);
  }
  // Outside the condition, so saves are updated at every start. Both callers initialize the
  // Datacenter only after this.
  UpdateStorySaveBeforeLoad(ReleaseVersion::exver);
}

PreStart::PreStart(Settings settings) : settings_(std::move(settings)) {
  // First, since the dialogs take their captions when they are built.
  LogInfo("system language :" + settings_.system_language);
  Translate::Instance().SetLang(LanguageOfLocale(settings_.system_language));

  AddTitlePicture(*this);
  status_line_ = &Add<Image>("status", "theme/strip").Place(kBottom, {0, 48}, {theme::kDialogWidth, 26});
  m_text_touchtostart = &status_line_->Add<Text>("text", LANG::str("GET_GAMEINFO"), theme::kSpeech);
  m_text_touchtostart->Fill();
  Add<Text>("version", ReleaseVersion::GetBuildVersion(), theme::kOutlined, kRight).DockBottom(14, {6, 4});
  m_touch2start = &Add("touch_to_start").Fill();
  m_touch2start->on_click = [this] { OnTouchScreen(); };
  // Stays off until TouchToStart; an earlier tap would open the start scene before the data is
  // loaded.
  m_touch2start->interactable = false;
  m_uiconfirm = &Add<ui_confirm>("confirm");
  m_progress = &Add<ui_progress>("progress");
}

void PreStart::Awake() {
  Stage::Current().target_frame_rate = kFrameRate;
  RunMode::l1_test = RunMode::l2_test = false;
}

void PreStart::Start() {
  StartAsync([this] { return AsyncStart(); });
}

void PreStart::Update() {
  if (Stage::Current().input().BackReleased()) Stage::Current().RequestQuit();
}

Task<> PreStart::AsyncStart() {
  bool ready = co_await ConvertOldFiles();
  // Loading must not begin on files that still await conversion, so a refusal or a failure skips
  // it.
  if (ready) ready = co_await LoadData();
  if (!ready) {
    Stage::Current().RequestQuit();
    co_return;
  }
  Preference::Retrieve();
  ReleaseVersion& release = ReleaseVersion::Instance();
  // A null cfg afterwards does not stop the boot; it only leaves out the push client below.
  co_await release.GetCfg();
  // The desktop has no push service; a developer's run gets the client without one.
  if (RunMode::dev && release.cfg && release.cfg->multiplay && !PushNotificationBase::Inst) {
    Stage::Current().Persistent().Add<PushNotificationBase>("push");
  }
  co_await TouchToStart();
}

Task<bool> PreStart::ConvertOldFiles() {
  const std::vector<Path> old_files = DBUpdate::checkNeedUpdate();
  if (old_files.empty()) co_return true;
  const bool agreed = co_await m_uiconfirm->Open(LANG::str("CFM_UPDATE_DB"));
  // A refusal reports no failure, so the game then quits with a success status.
  if (!agreed) co_return false;
  const DBUpdate::Progress show = [this](const std::string& text, float done) { m_progress->Open(text, done); };
  const bool converted = co_await DBUpdate::update_159_160_online(old_files, show);
  if (!converted) {
    settings_.on_failure("the files of an older version could not be converted; they are unchanged");
    // Keeps the progress panel on screen for 2 seconds more before the boot ends.
    co_await WaitSeconds(kRollbackNoticeSeconds);
  }
  m_progress->Close();
  co_return converted;
}

Task<bool> PreStart::LoadData() {
  // Declared outside the try block because a handler may not contain co_await: the handler only
  // copies the text, and the dialog opens after it.
  std::string failure;
  try {
    // Each wait lets a frame be drawn before the work that follows it.
    co_await NextFrame();
    co_await NextFrame();
    PrepareForFirstRunning(settings_.ForceInitDb);
    co_await NextFrame();
    Datacenter::Initialize();
    Datacenter::Instance().RetrieveGlobal();
    co_return true;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // Reported before the dialog waits, so the reason is kept even if the window is closed while the
  // dialog is open.
  settings_.on_failure(failure);
  status_line_->SetActive(false);
  // The answer is ignored, as either button leads to the same end.
  co_await m_uiconfirm->Open(LANG::format("BOOT_FAILED", failure));
  co_return false;
}

Task<> PreStart::TouchToStart() {
  m_text_touchtostart->text = LANG::str("TOUCH_TO_START");
  m_touch2start->interactable = true;
  // The line is shown at 0 s, hidden at 1 s and shown again at 2 s. After a tap the loop ends when
  // its current wait does, up to a second later.
  for (bool shown = true; !m_changeScene; shown = !shown) {
    status_line_->SetActive(shown);
    co_await WaitSeconds(kBlinkSeconds);
  }
}

void PreStart::OnTouchScreen() {
  // Ends the blinking loop; the scene change below does not wait for it.
  m_changeScene = true;
  SoundManager::Instance().PlayEF(EFFECT::BTN);
  Misc::LoadScene("startscene", SceneTransStyle::FADE);
}

}  // namespace quorvel
