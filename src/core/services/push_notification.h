#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace quorvel {

// A push client keeps this device's push id, which the multiplayer login sends. This base has no service behind it.
// Clients are added to the stage's persistent node.
class PushNotificationBase : public Node {
 public:
  // The running client, if any.
  static inline WeakNode<PushNotificationBase> Inst;
  // Empty when no client runs.
  static std::string CurrentAid() { return Inst ? Inst->m_aid : ""; }

  const std::string& GetAid() const { return m_aid; }
  void SetAid(std::string aid) { m_aid = std::move(aid); }

 protected:
  void Awake() override { Inst = this; }

 private:
  std::string m_aid;
};

// The push service of an Android device.
class PushBridge {
 public:
  virtual ~PushBridge() = default;
  virtual void InitPush() = 0;
  virtual void StartPush() = 0;
  virtual bool isPushRunning() = 0;
  virtual void RefreshPush() = 0;
};

class AndroidPushNotification : public PushNotificationBase {
 public:
  // Shows a line for so many seconds on a panel inside `holder`, which it adds at the first call.
  using NoticeView = std::function<void(Node& holder, const std::string& content, float timeout)>;

  AndroidPushNotification(std::unique_ptr<PushBridge> bridge, NoticeView show_notice)
      : sina(std::move(bridge)), show_notice_(std::move(show_notice)) {}

  // The bridge's callbacks.
  void OnGDID(const std::string& gdid);
  void OnPush(const std::string& push);
  void OnResult(const std::string& rs);
  void OnAid(const std::string& aid);

  void ShowNotifyInApp(const std::string& content);

 private:
  void Awake() override;
  void Start() override;

  std::unique_ptr<PushBridge> sina;
  NoticeView show_notice_;
  WeakNode<> m_uisysinfo;
};

class IOSPushNotification : public PushNotificationBase {
 public:
  void OnPushID(std::string tokenid);

 private:
  void Awake() override;
};

}  // namespace quorvel
