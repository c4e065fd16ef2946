/*
 * Loads the player's settings from the platform's store, passes them to the sound manager and the
 * device helper, and writes them back on request. Loading goes through the same setters as a later
 * change, so volumes are brought into 0 to 1 whatever was stored.
 */
#include "core/services/preference.h"

#include <algorithm>

#include "core/services/sound_manager.h"
#include "engine/platform/preference_store.h"

namespace quorvel {
namespace {

constexpr const char* KEY_BGM_VOLUME = "bgm_volume";
constexpr const char* KEY_EFF_VOLUME = "eff_volume";
constexpr const char* KEY_GAMETIPS_ENABLE = "tips_enable";
constexpr const char* KEY_SCREEN_ORIENTATION = "screenorientation";
constexpr const char* KEY_PRIVACY_POLICY_AGREE = "pp_agree";

// Written so that a NaN is silence too.
float ClampVolume(float volume) { return volume > 0 ? std::min(volume, 1.f) : 0; }

}  // namespace

void Preference::Retrieve() {
  using enum DeviceHelper::ORIENTATION;
  const PreferenceStore& store = PreferenceStore::Current();
  SetBGM_volume(store.GetFloat(KEY_BGM_VOLUME, 0));
  SetEFF_volume(store.GetFloat(KEY_EFF_VOLUME, 0.8f));
  SetGameTipsEnable(store.GetInt(KEY_GAMETIPS_ENABLE, 1) == 1);
  // Only a stored 0 means landscape; 1, any other number and a missing entry mean portrait.
  SetScreenOrientation(store.GetInt(KEY_SCREEN_ORIENTATION, 1) == static_cast<int>(LANDSCAPE) ? LANDSCAPE : PORTRAIT);
  // Assigned directly, because the setter would write the value straight back to the store.
  m_privacy_policy_agreed = store.GetInt(KEY_PRIVACY_POLICY_AGREE, 0);
}

// Consent is left out here, since its setter has already stored it.
void Preference::Save() {
  PreferenceStore& store = PreferenceStore::Current();
  store.SetFloat(KEY_BGM_VOLUME, m_bgm_volume);
  store.SetFloat(KEY_EFF_VOLUME, m_eff_volume);
  store.SetInt(KEY_GAMETIPS_ENABLE, m_gametips_enable);
  store.SetInt(KEY_SCREEN_ORIENTATION, static_cast<int>(m_screen_orientation));
}

void Preference::SetBGM_volume(float volume) {
  // 1.5 becomes 1 and -0.2 becomes 0, and the sound manager gets the same number that Save will
  // store.
  m_bgm_volume = ClampVolume(volume);
  SoundManager::Instance().SetMaxBGM(m_bgm_volume);
}

void Preference::SetEFF_volume(float volume) {
  m_eff_volume = ClampVolume(volume);
  SoundManager::Instance().SetMaxEFF(m_eff_volume);
}

void Preference::SetScreenOrientation(DeviceHelper::ORIENTATION orientation) {
  m_screen_orientation = orientation;
  DeviceHelper::Instance().SetOrientation(orientation);
}

void Preference::SetPrivacyPolicyAgreed(int agreed) {
  m_privacy_policy_agreed = agreed;
  PreferenceStore::Current().SetInt(KEY_PRIVACY_POLICY_AGREE, agreed);
}

}  // namespace quorvel
