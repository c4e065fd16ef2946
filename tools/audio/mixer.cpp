/*
 * Turns a clip into finished samples, and samples into the bytes of a WAV file. The voices are
 * added up in a buffer with room for a tail, and reverberation is laid over the sum. The tail is
 * then folded onto the start of a loop or trimmed from a single sound. Scaling to the wanted peak
 * comes last, because the earlier steps change the peak.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace quorvel::audio {
namespace {

constexpr size_t kTail = size_t{5} * kSampleRate;  // the longest ring and its echo
constexpr size_t kFadeOut = kSampleRate / 25;
constexpr float kInaudible = 0.006f;  // of the peak
constexpr float kOffBeatLevel = 0.8f;

size_t ToSamples(float seconds) { return static_cast<size_t>(std::lround(seconds * kSampleRate)); }

float Peak(const Samples& samples) {
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

// In a loop, a short voice repeats until the longest has ended.
void AddVoice(const Clip& clip, const Voice& voice, int steps, Samples& mix) {
  std::map<std::pair<float, float>, Samples> played;
  // A voice of 8 steps in a loop of 32 starts at 0, 8, 16 and 24; without a loop the first pass is
  // the only one. `voice.steps` must not be 0, or this would never end.
  for (int first = 0; first < steps; first += clip.loops ? voice.steps : steps) {
    for (const Note& note : voice.notes) {
      Samples& sound = played[{note.hertz, note.length}];
      if (sound.empty()) sound = voice.instrument(note.hertz, note.length * clip.step_seconds);
      const size_t start = ToSamples((static_cast<float>(first) + note.start) * clip.step_seconds);
      // Counted from the start of the voice, so the accents stay the same in its repeats. Notes
      // inside a step are off the beat too.
      const float level = voice.level * (std::fmod(note.start, 2.0f) == 0 ? 1 : kOffBeatLevel);
      // There is no bounds check: a sound has to end within kTail of the last step, as the 3.2 s
      // of a Gong do.
      for (size_t i = 0; i < sound.size(); ++i) mix[start + i] += level * sound[i];
    }
  }
}

// Echoes that dull as they die, then smeared so that no single one is heard.
void AddRoom(float amount, Samples& mix) {
  constexpr float kFeedback = 0.76f, kDulling = 0.4f, kSmear = 0.6f;
  constexpr size_t kEchoes[] = {739, 887, 1021, 1153, 1301, 1471}, kSmears[] = {241, 83};
  Samples wet(mix.size());
  for (const size_t delay : kEchoes) {
    Samples line(delay);
    float dull = 0;
    for (size_t i = 0; i < mix.size(); ++i) {
      // Holds what was stored `delay` samples ago, so it must be read before it is overwritten
      // below.
      float& slot = line[i % delay];
      dull = std::lerp(slot, dull, kDulling);
      wet[i] += slot / std::size(kEchoes);
      slot = mix[i] + kFeedback * dull;
    }
  }
  for (const size_t delay : kSmears) {
    Samples line(delay);
    for (size_t i = 0; i < wet.size(); ++i) {
      const float delayed = line[i % delay];
      line[i % delay] = wet[i] + kSmear * delayed;
      // Uses the slot just written. This pairing spreads a sound in time but leaves its
      // frequencies equally loud.
      wet[i] = delayed - kSmear * line[i % delay];
    }
  }
  for (size_t i = 0; i < mix.size(); ++i) mix[i] += amount * wet[i];
}

void TrimSilence(Samples& mix) {
  const float threshold = kInaudible * Peak(mix);
  while (!mix.empty() && std::abs(mix.back()) <= threshold) mix.pop_back();
  const size_t fade = std::min(kFadeOut, mix.size() / 2);
  for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

void Append(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

}  // namespace

Samples Mix(const Clip& clip) {
  const int steps = std::ranges::max(clip.voices, {}, &Voice::steps).steps;
  const size_t length = ToSamples(static_cast<float>(steps) * clip.step_seconds);
  Samples mix(length + kTail);
  for (const Voice& voice : clip.voices) AddVoice(clip, voice, steps, mix);
  AddRoom(clip.room, mix);
  if (clip.loops) {
    // The tail can be longer than the loop and then wraps more than once: with a length of 44100,
    // sample 100000 lands on 11800.
    for (size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
    mix.resize(length);
  } else {
    TrimSilence(mix);
  }
  const float peak = Peak(mix);
  for (float& sample : mix) sample *= clip.peak / peak;
  return mix;
}

std::string EncodeWav(const Samples& samples) {
  // kHeaderBytes counts what lies between the first size field and the samples: 4 + (8 + 16) + 8 =
  // 36.
  constexpr uint32_t kSampleBytes = 2, kFormatBytes = 16, kHeaderBytes = 36, kPcm = 1, kChannels = 1;
  const auto data_bytes = static_cast<uint32_t>(samples.size()) * kSampleBytes;
  std::string bytes = "RIFF";
  Append(bytes, kHeaderBytes + data_bytes, 4);
  bytes += "WAVEfmt ";
  Append(bytes, kFormatBytes, 4);
  Append(bytes, kPcm, 2);
  Append(bytes, kChannels, 2);
  Append(bytes, kSampleRate, 4);
  Append(bytes, kSampleRate * kSampleBytes, 4);
  Append(bytes, kSampleBytes, 2);
  Append(bytes, 8 * kSampleBytes, 2);
  bytes += "data";
  Append(bytes, data_bytes, 4);
  // Samples must lie within -1..1 to fit into 16 bits.
  for (const float sample : samples)
    Append(bytes, static_cast<uint32_t>(std::lround(sample * INT16_MAX)), kSampleBytes);
  return bytes;
}

}  // namespace quorvel::audio
