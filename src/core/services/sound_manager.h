#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/records/reference_tables.h"
#include "core/records/sounds.h"
#include "engine/platform/audio.h"
#include "engine/scene/node.h"

namespace quorvel {

// Music and sound effects. A track is an intro, which a loop part may follow.
class SoundManager : public Node {
 public:
  static SoundManager& Instance();
  SoundManager() { m_bg.loop = true; }

  float MaxBGM() const { return m_max_bgm; }
  float MaxEFF() const { return m_ef.Volume(); }
  void SetMaxBGM(float volume);
  void SetMaxEFF(float volume) { m_ef.SetVolume(volume); }

  // Fades out what plays and starts the track; of several requests the last wins. `push` remembers the current track
  // for `PopBG`, which resumes it at its loop part.
  void PlayBG(BGM bgm, bool push = false);
  void PopBG();
  void SetBGMVolume(float volume, float duration);
  // Puts the music of the story in play in the place of the packaged tracks.
  void ApplyPatch();
  BGM CurrentTrack() const { return m_cur_bgm; }

  void PlayEF(EFFECT effect);
  void PlaySC(STRATEGY_COMMON effect);
  void PlayPKEF(PK_EFFECT effect);
  void PlayBEF(BATTLE_EFFECT effect);
  void PlayClip(const AudioClip& clip) { m_ef.PlayOneShot(clip); }

  const AudioSource& Music() const { return m_bg; }
  const AudioSource& Effects() const { return m_ef; }

 private:
  void Update() override;
  void ChangeTrack(BGM bgm, bool resume);
  void StartTrack();
  AudioClip Intro(BGM bgm) const;

  AudioSource m_bg;
  AudioSource m_ef;
  std::map<BGM, AudioClip> story_tracks_;
  BGM m_cur_bgm = BGM::NONE;
  bool resume_ = false;
  std::vector<BGM> m_bgstack;
  float m_max_bgm = 1;
};

}  // namespace quorvel
