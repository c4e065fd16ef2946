/*
 * Synthesises notes as float samples and finds the function that plays an instrument by name. An
 * instrument is little more than a set of numbers for one of a few generators: dying sine waves,
 * held harmonics, a drum skin or swept noise. They all render through Sound, which calls the wave
 * once per sample in order of time, so a wave can carry a phase or a filter state from one sample
 * to the next. The noise starts from a fixed state, so the same note gives the same samples again.
 */
#include "audio/instruments.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <numbers>

namespace quorvel::audio {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kStep = 1.0f / kSampleRate;
// 9261 Hz, with some room below half the sample rate, 11025 Hz.
constexpr float kHighest = 0.42f * kSampleRate;  // partials above this would fold back

// White noise through a resonant band-pass filter, equally loud at any width.
class Hiss {
 public:
  // The state wraps at 2^32. Its top 24 bits divided by 2^23, less 1, give -1 to just under 1.
  float White() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / (1 << 23) - 1;
  }

  float Band(float hertz, float damping) {
    // The cap keeps the filter stable. It is reached near 3509 Hz, and higher pitches sound like
    // that one.
    const float tuning = std::min(kTau * hertz * kStep, 1.0f);
    low_ += tuning * band_;
    band_ += tuning * (White() - low_ - damping * band_);
    // The noise power in the band grows with tuning / damping, so the root of that is divided out.
    return band_ * std::sqrt(damping / tuning);
  }

 private:
  uint32_t state_ = 1;
  float low_ = 0, band_ = 0;
};

// Samples `wave(t)`, with ramps at both ends against clicks.
template <typename Wave>
Samples Sound(float seconds, float attack, float release, Wave wave) {
  Samples samples(static_cast<size_t>(seconds * kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) * kStep;
    // The lowest of the ramps wins, so a sound shorter than both together never reaches full
    // level. `attack` must not be 0, as the first sample would be 0 / 0.
    samples[i] = wave(t) * std::min({1.0f, t / attack, (seconds - t) / release});
  }
  return samples;
}

struct Mode {
  float ratio, level, decay;  // decay per second
};

// Something struck or plucked: dying sine waves.
Samples Ring(float hertz, float seconds, float attack, const std::vector<Mode>& modes) {
  std::vector<std::pair<std::complex<double>, std::complex<double>>> waves;  // the value, and its factor each sample
  for (const auto& [ratio, level, decay] : modes) {
    if (ratio * hertz < kHighest)
      waves.emplace_back(level, std::polar<double>(std::exp(-decay * kStep), kTau * ratio * hertz * kStep));
  }
  return Sound(seconds, attack, seconds / 4, [&](float) {
    double sum = 0;
    // One product turns the wave by its angle and shrinks it by its decay, in place of a sine and
    // an exponential. Doubles keep the rounding of so many products small.
    for (auto& [value, factor] : waves) sum += (value *= factor).imag();
    return static_cast<float>(sum);
  });
}

// A slightly stiff string, plucked at `place` of its length.
Samples Pluck(float hertz, float seconds, float place, float decay, float dullness) {
  constexpr int kPartials = 12;
  std::vector<Mode> modes;
  for (float n = 1; n <= kPartials; ++n) {
    // A partial with a node at the plucked place is silent: at 0.25, sin(pi * 4 * 0.25) = 0 mutes
    // the fourth. Higher ones die faster, the third at 0.5 + 0.5 * 3 = 2 times the rate of the
    // first.
    modes.push_back(
        {n * (1 + 0.0002f * n * n), std::sin(kTau / 2 * n * place) / std::pow(n, dullness), decay * (0.5f + 0.5f * n)});
  }
  return Ring(hertz, seconds, 0.002f, modes);
}

// The first harmonic is the note itself. `vibrato` and `scoop` are fractions of its pitch, `air`
// is the level of the noise.
struct Breath {
  std::vector<float> harmonics;
  float attack, vibrato, scoop, air;
};

// Something blown or bowed: it slides up into the note, and the vibrato grows as it is held.
Samples Sustain(float hertz, float seconds, const Breath& breath) {
  constexpr float kRelease = 0.11f, kVibratoHertz = 5.2f;
  Hiss hiss;
  float phase = 0;
  // Runs half a release past the note, so the fade is at half level when the note ends.
  return Sound(seconds + kRelease / 2, breath.attack, kRelease, [&](float t) {
    const float quiver = std::sin(kTau * kVibratoHertz * t) * std::min(1.0f, t * t * 4);
    // The phase is summed up because the pitch changes on the way. It counts cycles and can wrap
    // at 1 without a jump, as the harmonics are whole multiples.
    phase = std::fmod(phase + hertz * (1 + breath.vibrato * quiver - breath.scoop * std::exp(-t * 28)) * kStep, 1.0f);
    const std::complex<float> turn = std::polar(1.0f, kTau * phase);
    std::complex<float> harmonic = 1;
    float sum = breath.air * hiss.Band(2 * hertz, 0.5f), pitch = 0;
    for (const float level : breath.harmonics) {
      // `harmonic` runs through the powers of `turn`, one per harmonic. A silent harmonic must
      // still be listed as 0 to keep those after it in place.
      if ((pitch += hertz) < kHighest) sum += level * (harmonic *= turn).imag();
    }
    return sum * (1 + 0.08f * quiver) * (1 - 0.35f * t / (seconds + kRelease));
  });
}

// A skin whose pitch drops as it relaxes.
Samples Beat(float hertz, float decay, float slap) {
  Hiss hiss;
  float phase = 0;
  // Lasts until e^-5, under 1 percent, is left: 5 / 7 = 0.71 s for Drum and 0.1 s for Hoof.
  return Sound(5 / decay, 0.001f, 1 / decay, [&](float t) {
    // The pitch starts 1.7 times as high. The phase is not wrapped, because the sine of 1.6 *
    // phase would jump.
    phase += kTau * hertz * (1 + 0.7f * std::exp(-t * 35)) * kStep;
    return (std::sin(phase) + 0.4f * std::sin(1.6f * phase) * std::exp(-t * decay)) * std::exp(-t * decay) +
           slap * hiss.Band(7 * hertz, 1) * std::exp(-t * 55);
  });
}

// Noise whose pitch moves from `from` to `to`; `loudness` shapes it over 0..1.
template <typename Shape>
Samples Sweep(float from, float to, float seconds, float damping, Shape loudness) {
  Hiss hiss;
  return Sound(seconds, 0.002f, seconds / 5,
               [&](float t) { return hiss.Band(std::lerp(from, to, t / seconds), damping) * loudness(t / seconds); });
}

float Swell(float x) { return std::sin(kTau / 2 * x); }
float Die(float x) { return std::exp(-4 * x); }

// Rings 1.3 s past the note but for 3 s at most, which a note held for 1.7 s reaches.
Samples Zither(float hertz, float seconds) { return Pluck(hertz, std::min(seconds + 1.3f, 3.0f), 0.17f, 2.0f, 1.15f); }
Samples Lute(float hertz, float seconds) { return Pluck(hertz, std::min(seconds + 0.3f, 1.0f), 0.12f, 5.0f, 0.95f); }
Samples Bass(float hertz, float seconds) { return Pluck(hertz, seconds + 0.5f, 0.27f, 1.8f, 1.3f); }
Samples Flute(float hertz, float seconds) {
  return Sustain(hertz, seconds, {{0.6f, 0.17f, 0.09f, 0.02f}, 0.05f, 0.006f, 0.02f, 0.05f});
}
Samples Fiddle(float hertz, float seconds) {
  return Sustain(hertz, seconds, {{0.42f, 0.3f, 0.14f, 0.15f, 0.08f, 0.04f, 0.03f}, 0.08f, 0.009f, 0.035f, 0.015f});
}
Samples Horn(float hertz, float seconds) {
  return Sustain(hertz, seconds, {{0.38f, 0.32f, 0.26f, 0.16f, 0.1f, 0.05f, 0.03f}, 0.03f, 0.004f, 0.04f, 0.01f});
}
Samples Pipes(float hertz, float seconds) {
  return Sustain(hertz, seconds, {{0.3f, 0.14f, 0.16f, 0.06f, 0, 0.04f}, 0.45f, 0.001f, 0, 0});
}
Samples Ghost(float hertz, float seconds) {
  return Sustain(hertz, seconds, {{0.6f, 0, 0.08f}, 0.15f, 0.06f, 0.3f, 0.12f});
}
Samples Bell(float hertz, float) {
  return Ring(hertz, 1.4f, 0.001f, {{1, 0.7f, 3}, {2, 0.15f, 5}, {2.76f, 0.2f, 7}, {5.4f, 0.08f, 14}});
}
Samples Block(float hertz, float) {
  return Ring(hertz, 0.12f, 0.0005f, {{1, 0.8f, 48}, {2.4f, 0.35f, 85}, {4.1f, 0.15f, 140}});
}
// The first two modes lie 1.5 percent apart and throb against each other: at 100 Hz, 1.5 times a
// second.
Samples Gong(float hertz, float) {
  return Ring(hertz, 3.2f, 0.008f,
              {{1, 0.45f, 1},
               {1.015f, 0.2f, 1.1f},
               {1.51f, 0.26f, 1.2f},
               {2.03f, 0.22f, 1.3f},
               {2.62f, 0.17f, 1.6f},
               {3.37f, 0.13f, 1.9f},
               {4.21f, 0.1f, 2.2f},
               {5.77f, 0.07f, 2.8f},
               {7.9f, 0.05f, 3.5f}});
}
Samples Blade(float hertz, float) {
  return Ring(
      hertz, 0.45f, 0.0005f,
      {{1, 0.3f, 13}, {1.47f, 0.3f, 11}, {2.09f, 0.3f, 14}, {2.56f, 0.25f, 12}, {3.39f, 0.2f, 19}, {4.63f, 0.18f, 26}});
}
Samples Drum(float hertz, float) { return Beat(hertz, 7, 0.35f); }
Samples Hoof(float hertz, float) { return Beat(hertz, 48, 0.7f); }
Samples Cymbal(float, float) { return Sweep(3400, 2900, 0.45f, 0.7f, Die); }
Samples Whoosh(float hertz, float seconds) { return Sweep(2 * hertz, hertz / 2, seconds, 0.3f, Swell); }
Samples Crash(float hertz, float seconds) { return Sweep(hertz, hertz / 4, seconds, 1, Die); }
Samples Crowd(float hertz, float seconds) { return Sweep(hertz * 0.85f, hertz * 1.15f, seconds, 0.22f, Swell); }
Samples Rumble(float hertz, float seconds) {
  return Sweep(hertz, hertz / 2, seconds, 0.8f,
               [](float x) { return Die(x / 2) * (0.8f + 0.3f * std::sin(31 * x) * std::sin(73 * x)); });
}
Samples Flames(float hertz, float seconds) {
  Hiss chance;
  float spark = 0;
  return Sweep(hertz, 2 * hertz, seconds, 1, [&](float x) {
    // White exceeds 0.997 with a chance of 0.0015, about 33 times a second. A spark then halves in
    // some 46 samples, or 2 ms.
    spark = chance.White() > 0.997f ? 2 : spark * 0.985f;
    return Swell(x) * (0.35f + spark);
  });
}

}  // namespace

Instrument FindInstrument(std::string_view name) {
  static const std::map<std::string_view, Instrument> kInstruments = {
      {"zither", Zither}, {"lute", Lute},   {"bass", Bass},   {"flute", Flute},   {"fiddle", Fiddle},
      {"horn", Horn},     {"pipes", Pipes}, {"ghost", Ghost}, {"bell", Bell},     {"block", Block},
      {"gong", Gong},     {"blade", Blade}, {"drum", Drum},   {"hoof", Hoof},     {"cymbal", Cymbal},
      {"whoosh", Whoosh}, {"crash", Crash}, {"crowd", Crowd}, {"rumble", Rumble}, {"flames", Flames}};
  const auto found = kInstruments.find(name);
  return found == kInstruments.end() ? nullptr : found->second;
}

}  // namespace quorvel::audio
