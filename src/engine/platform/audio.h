#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

// Keeps the sound device open. Without one, everything below plays on in silence on the frame clock.
class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
};

// A cheap, shared handle of a sound, or of none. A packaged sound is read when it is played.
class AudioClip {
 public:
  AudioClip() = default;

  // Logs an error when the resource is missing.
  static AudioClip Load(std::string_view resource);
  // None when the bytes cannot be decoded.
  static AudioClip FromMp3(std::string bytes);

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip&) const = default;
  // The resource; empty for a sound from memory.
  std::string_view Name() const;

 private:
  friend class AudioSource;
  struct Data;
  std::shared_ptr<Data> data_;
};

// Plays one clip at a time, and any number of one-shots, at its volume.
class AudioSource {
 public:
  AudioSource() = default;
  ~AudioSource() { Stop(); }
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Starts `clip` from its beginning; `loop` is read now.
  void Play();
  void Stop();
  bool IsPlaying() const;
  void PlayOneShot(const AudioClip& shot);

  float Volume() const { return volume_; }
  void SetVolume(float volume);

  AudioClip clip;
  bool loop = false;

  // For tests.
  const AudioClip& LastOneShot() const { return last_one_shot_; }

 private:
  int Start(const AudioClip& sound, bool looping);

  float volume_ = 1;
  int channel_ = -1;
  double silent_until_ = 0;
  AudioClip last_one_shot_;
};

}  // namespace quorvel
