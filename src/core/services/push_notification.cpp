/*
 * Keeps the device's push id on Android and iOS, and shows notices inside the game. The Android
 * client wakes with the id stored by an earlier run and replaces it when the bridge reports one.
 * The iOS client has an id only after its callback and does not store it.
 */
#include "core/services/push_notification.h"

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/stage.h"

namespace quorvel {
namespace {

constexpr const char* kAidKey = "pushaid_sina";

}  // namespace

void AndroidPushNotification::Awake() {
  PushNotificationBase::Awake();
  SetAid(PreferenceStore::Current().GetString(kAidKey));
}

void AndroidPushNotification::Start() {
  sina->InitPush();
  LogInfo("aid=" + GetAid());
  // The service is started after 5 seconds, checked every 5 from the tenth, and refreshed once a
  // minute.
  timers.Invoke("start", 5, [this] { sina->StartPush(); });
  timers.InvokeRepeating("check", 10, 5, [this] { LogInfo(Format("pulvex running:{0}", sina->isPushRunning())); });
  timers.InvokeRepeating("refresh", 60, 60, [this] { sina->RefreshPush(); });
}

void AndroidPushNotification::OnGDID(const std::string& gdid) { LogInfo("on gdid:" + gdid); }
void AndroidPushNotification::OnPush(const std::string& push) { LogInfo("on push:" + push); }
void AndroidPushNotification::OnResult(const std::string& rs) { LogInfo("on result:" + rs); }

void AndroidPushNotification::OnAid(const std::string& aid) {
  LogInfo("on aid:" + aid);
  SetAid(aid);
  PreferenceStore::Current().SetString(kAidKey, aid);
}

void AndroidPushNotification::ShowNotifyInApp(const std::string& content) {
  constexpr const char* kRemoval = "remove notice";
  if (!m_uisysinfo) m_uisysinfo = &Stage::Current().Canvas().Add("push_notice").Fill();
  show_notice_(*m_uisysinfo.get(), content, 3);
  // A second notice within 4 seconds reuses the panel, and the pending removal would take it away
  // early.
  timers.Cancel(kRemoval);
  // The notice is shown for 3 seconds, so its holder goes a second later.
  timers.Invoke(kRemoval, 4, [this] {
    if (m_uisysinfo) m_uisysinfo->Destroy();
    m_uisysinfo = nullptr;
  });
}

void IOSPushNotification::Awake() {
  PushNotificationBase::Awake();
  LogInfo("IOSPush awake");
}

void IOSPushNotification::OnPushID(std::string tokenid) {
  LogInfo("====recieve token=====:" + tokenid);
  // A token such as "ab cd" is kept as "abcd".
  std::erase(tokenid, ' ');
  SetAid(std::move(tokenid));
}

}  // namespace quorvel
