/*
 * Holds the settings in static fields shared by the whole program, with setters that pass volumes
 * and orientation on to the services that use them.
 */
#pragma once

#include "core/services/device_helper.h"

namespace quorvel {

// The player's settings. A setter applies its value at once; only `Save` and the consent's setter store anything.
class Preference {
 public:
  // Must run before the first Save, which would otherwise overwrite the stored settings with the
  // initial values below.
  static void Retrieve();
  static void Save();

  static float BGM_volume() { return m_bgm_volume; }
  static float EFF_volume() { return m_eff_volume; }
  static bool GameTipsEnable() { return m_gametips_enable; }
  static DeviceHelper::ORIENTATION ScreenOrientation() { return m_screen_orientation; }
  static int PrivacyPolicyAgreed() { return m_privacy_policy_agreed; }

  static void SetBGM_volume(float volume);
  static void SetEFF_volume(float volume);
  static void SetGameTipsEnable(bool enable) { m_gametips_enable = enable; }
  static void SetScreenOrientation(DeviceHelper::ORIENTATION orientation);
  static void SetPrivacyPolicyAgreed(int agreed);

 private:
  // In force until Retrieve, whose fallbacks for missing entries are different: 0 for music and
  // 0.8 for effects.
  static inline float m_bgm_volume = 1;
  static inline float m_eff_volume = 1;
  static inline bool m_gametips_enable = true;
  static inline DeviceHelper::ORIENTATION m_screen_orientation = DeviceHelper::ORIENTATION::PORTRAIT;
  static inline int m_privacy_policy_agreed = 0;
};

}  // namespace quorvel
