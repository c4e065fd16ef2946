/*
 * Keeps one piece of music and the one-shot effects on two audio sources. `PlayBG` and `PopBG`
 * both go through `ChangeTrack`, which records the wanted track and either starts it at once or
 * fades the old one out and leaves `StartTrack` to a timer. That pending timer is also the sign
 * that a change is under way. When an intro with a packaged loop part has run out, `Update` puts
 * the loop part in its place.
 */
#include "core/services/sound_manager.h"

#include <algorithm>
#include <cctype>

#include "core/services/media.h"
#include "core/services/service.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/base/resources.h"

namespace quorvel {
namespace {

constexpr const char* kTrackChange = "track change";
// One second shorter than the wait for the change, so the old track reaches silence before
// `StartTrack` stops the tweens.
constexpr float kFadeSeconds = 2;
constexpr float kChangeSeconds = 3;
constexpr float kLoopFadeInSeconds = 0.1f;

template <class Enum>
std::string SoundName(const char* folder, Enum sound) {
  std::string name = Format("audio/{0}/{1}", folder, EnumName(sound));
  std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return name;
}

bool IsTrack(BGM bgm) { return bgm >= BGM::SPRING && bgm < BGM::NONE; }

AudioClip PackagedLoop(BGM bgm) {
  const std::string name = SoundName("bgm", bgm) + "_loop";
  return FindResource(name) ? AudioClip::Load(name) : AudioClip();
}

}  // namespace

SoundManager& SoundManager::Instance() { return ServiceNode<SoundManager>("sound"); }

void SoundManager::SetMaxBGM(float volume) {
  m_max_bgm = volume;
  m_bg.SetVolume(volume);
}

void SoundManager::PlayBG(BGM bgm, bool push) {
  // Has to come before `ChangeTrack`, which overwrites `m_cur_bgm`.
  if (push && bgm != BGM::NONE) m_bgstack.push_back(m_cur_bgm);
  ChangeTrack(bgm, /*resume=*/false);
}

void SoundManager::PopBG() {
  if (m_bgstack.empty()) return LogWarning("BGM:nothing to pop...");
  const BGM bgm = m_bgstack.back();
  m_bgstack.pop_back();
  ChangeTrack(bgm, /*resume=*/true);
}

void SoundManager::SetBGMVolume(float volume, float duration) {
  tweens.StopAll();
  // Limited at every step, since the player may turn the music down meanwhile.
  tweens.Run(m_bg.Volume(), std::clamp(volume, 0.f, m_max_bgm), duration,
             [this](float now) { m_bg.SetVolume(std::min(now, m_max_bgm)); }, {.ease = Ease::Linear});
}

void SoundManager::ApplyPatch() {
  // Cleared before the early return, so a story without a patch doesn't keep the tracks of the one
  // before.
  story_tracks_.clear();
  if (!Datacenter::Initialized() || !Datacenter::Instance().CurStory || !CurrentStory().patch) return;
  for (BGM track : CurrentStory().patch->bgm.Keys()) {
    LogInfo("patch:" + EnumName(track));
    if (const AudioClip clip = GetBgm(track)) story_tracks_[track] = clip;
  }
}

void SoundManager::PlayEF(EFFECT effect) { PlayClip(AudioClip::Load(SoundName("ui", effect))); }
void SoundManager::PlaySC(STRATEGY_COMMON effect) { PlayClip(AudioClip::Load(SoundName("sc", effect))); }
void SoundManager::PlayPKEF(PK_EFFECT effect) { PlayClip(AudioClip::Load(SoundName("pk", effect))); }
void SoundManager::PlayBEF(BATTLE_EFFECT effect) { PlayClip(AudioClip::Load(SoundName("battle", effect))); }

AudioClip SoundManager::Intro(BGM bgm) const {
  const auto own = story_tracks_.find(bgm);
  return own != story_tracks_.end() ? own->second : AudioClip::Load(SoundName("bgm", bgm));
}

void SoundManager::ChangeTrack(BGM bgm, bool resume) {
  // Both fields are set even while a change is pending, since `StartTrack` reads them when the
  // timer fires. With A playing, requests for B and then C within three seconds end on C.
  m_cur_bgm = bgm;
  resume_ = resume;
  const bool fading = timers.IsInvoking(kTrackChange);
  if (!IsTrack(bgm) || m_bg.clip == Intro(bgm)) {
    // What plays is to stay after all.
    if (!fading) return;
    timers.Cancel(kTrackChange);
    SetBGMVolume(m_max_bgm, kLoopFadeInSeconds);
  } else if (fading) {
    return;  // the fade now ends on this track
  } else if (m_bg.IsPlaying()) {
    SetBGMVolume(0, kFadeSeconds);
    timers.Invoke(kTrackChange, kChangeSeconds, [this] { StartTrack(); });
  } else {
    StartTrack();
  }
}

void SoundManager::StartTrack() {
  tweens.StopAll();
  const AudioClip loop_part = story_tracks_.contains(m_cur_bgm) ? AudioClip() : PackagedLoop(m_cur_bgm);
  m_bg.clip = resume_ && loop_part ? loop_part : Intro(m_cur_bgm);
  // A fresh start plays the intro once and leaves its end to `Update`; a resumed track is already
  // on its loop part and repeats.
  if (loop_part) m_bg.loop = resume_;
  m_bg.SetVolume(m_max_bgm);
  m_bg.Play();
}

void SoundManager::Update() {
  // An intro may end during a fade, when `m_cur_bgm` already names the next track; without the
  // timer check that track's loop part would start early.
  if (!m_bg.clip || m_bg.loop || m_bg.IsPlaying() || timers.IsInvoking(kTrackChange)) return;
  const AudioClip loop_part = PackagedLoop(m_cur_bgm);
  if (!loop_part) return;
  m_bg.clip = loop_part;
  m_bg.loop = true;
  m_bg.SetVolume(m_max_bgm / 3);
  m_bg.Play();
  SetBGMVolume(m_max_bgm, kLoopFadeInSeconds);
}

}  // namespace quorvel
