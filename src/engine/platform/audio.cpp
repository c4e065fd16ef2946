/*
 * Plays sounds through SDL_mixer, and only keeps time for them when no device could be opened.
 * Sources share one table of mixer channels, whose entries hold the decoded sound and the source
 * that started it. A source relies on its channel number only while the table still names it as
 * the owner. Clips hold a path or MP3 bytes and are decoded on demand, so the device has to be
 * constructed before the first sound is played.
 */
#include "engine/platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"
#include "engine/base/resources.h"
#include "engine/base/scheduler.h"

namespace quorvel {
namespace {

constexpr int kChannelCount = 24;
constexpr double kUsualMp3BytesPerSecond = 16000;

// A channel keeps its decoded sound alive, so only sounds played lately take memory.
struct Channel {
  std::shared_ptr<Mix_Chunk> chunk;
  const AudioSource* owner = nullptr;
};

bool device_open = false;
std::array<Channel, kChannelCount> channels;

int MixerVolume(float volume) { return RoundToInt(volume * MIX_MAX_VOLUME); }

std::shared_ptr<Mix_Chunk> Decode(SDL_RWops* stream) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
  return chunk ? std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk) : nullptr;
}

bool LooksLikeMp3(std::string_view bytes) {
  // An MPEG frame opens with eleven set bits: 0xFF, then a byte such as 0xFB, where 0xFB & 0xE0 is
  // 0xE0.
  return bytes.starts_with("ID3") || (bytes.size() > 4 && bytes[0] == '\xFF' && (bytes[1] & 0xE0) == 0xE0);
}

}  // namespace

struct AudioClip::Data {
  std::shared_ptr<Mix_Chunk> Chunk() {
    // Plays that overlap share one decoding through the weak pointer. Once no channel holds it, or
    // after a failure, the next call decodes again.
    auto chunk = decoded.lock();
    if (chunk) return chunk;
    decoded = chunk = Decode(mp3.empty() ? SDL_RWFromFile(file.c_str(), "rb")
                                         : SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())));
    return chunk;
  }

  // Without a device nothing is decoded, so the length comes from the size.
  double Seconds() {
    if (seconds > 0 || !mp3.empty()) return std::max(seconds, mp3.size() / kUsualMp3BytesPerSecond);
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &samples, &bytes)) return 0;
    SDL_FreeWAV(samples);
    // Bits over bits per second: 352800 bytes of 16-bit stereo at 44100 Hz give 2822400 / 1411200
    // = 2 seconds.
    return seconds = bytes * 8.0 / (spec.freq * spec.channels * SDL_AUDIO_BITSIZE(spec.format));
  }

  std::string name, mp3;
  Path file;
  double seconds = 0;
  std::weak_ptr<Mix_Chunk> decoded;
};

AudioDevice::AudioDevice() {
  device_open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  if (device_open) {
    Mix_AllocateChannels(kChannelCount);
  } else {
    LogWarning(Format("no sound: {0}", SDL_GetError()));
  }
}

AudioDevice::~AudioDevice() {
  // The chunks have to be freed while the mixer is still open.
  channels.fill({});
  if (std::exchange(device_open, false)) Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClip AudioClip::Load(std::string_view resource) {
  static std::map<std::string, AudioClip, std::less<>> loaded;
  if (const auto found = loaded.find(resource); found != loaded.end()) return found->second;
  const auto file = FindResource(resource);
  if (!file) {
    LogError(Format("missing sound: {0}", resource));
    return {};
  }
  AudioClip& clip = loaded[std::string(resource)];
  clip.data_ = std::make_shared<Data>(Data{.name = std::string(resource), .file = *file});
  return clip;
}

AudioClip AudioClip::FromMp3(std::string bytes) {
  if (!LooksLikeMp3(bytes)) return {};
  AudioClip clip;
  clip.data_ = std::make_shared<Data>(Data{.mp3 = std::move(bytes)});
  // An open device proves the bytes by decoding them; without one the check of the first bytes has
  // to do.
  return !device_open || clip.data_->Chunk() ? clip : AudioClip();
}

std::string_view AudioClip::Name() const { return data_ ? data_->name : std::string_view(); }

int AudioSource::Start(const AudioClip& sound, bool looping) {
  const int channel = Mix_GroupAvailable(-1);
  // The sound must not be empty, which both callers check first. With no free channel it is not
  // even decoded.
  const auto chunk = channel < 0 ? nullptr : sound.data_->Chunk();
  if (!chunk) return -1;
  channels[channel] = {chunk, this};
  Mix_Volume(channel, MixerVolume(volume_));
  return Mix_PlayChannel(channel, chunk.get(), looping ? -1 : 0);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  if (device_open) {
    channel_ = Start(clip, loop);
  } else {
    silent_until_ = loop ? std::numeric_limits<double>::infinity() : Scheduler::Current().Now() + clip.data_->Seconds();
  }
}

void AudioSource::Stop() {
  // The clip may have ended and its channel gone to another source, whose sound must not be
  // halted. One-shots on other channels play on.
  if (channel_ >= 0 && channels[channel_].owner == this) {
    Mix_HaltChannel(channel_);
    channels[channel_] = {};
  }
  channel_ = -1;
  silent_until_ = 0;
}

bool AudioSource::IsPlaying() const {
  if (!device_open) return silent_until_ > Scheduler::Current().Now();
  return channel_ >= 0 && channels[channel_].owner == this && Mix_Playing(channel_) != 0;
}

void AudioSource::PlayOneShot(const AudioClip& shot) {
  last_one_shot_ = shot;
  // A one-shot can land on the channel where the clip has ended. Forgetting that number keeps
  // IsPlaying and Stop from taking the one-shot for the clip.
  if (device_open && shot && volume_ > 0 && Start(shot, false) == channel_) channel_ = -1;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  for (int i = 0; i < kChannelCount; ++i) {
    if (channels[i].owner == this) Mix_Volume(i, MixerVolume(volume_));
  }
}

}  // namespace quorvel
