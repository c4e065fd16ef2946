/*
 * Checks audio from written score to finished sound. Read turns a score text into clips, whose
 * notes are inspected directly or rendered by Mix. The packaged WAV files are tested separately:
 * LoadWav gives their raw samples, which are measured for loudness, peak and clean ends.
 */
#include <SDL_audio.h>
#include <gmock/gmock.h>

#include <cmath>

#include "audio/mixer.h"
#include "engine/base/resources.h"

namespace quorvel::audio {
namespace {

std::vector<Clip> Read(const std::string& text) {
  std::vector<SourceLine> lines;
  // Lines are numbered from 1, since the size is taken before the new line is added.
  for (const std::string& line : SplitList(text, '\n'))
    lines.push_back({"test.score", static_cast<int>(lines.size()) + 1, line});
  return ReadScore(lines);
}

// Gives an empty list if the file cannot be loaded, which the caller's size check then reports.
// The length is in bytes, hence the division. Samples are copied out as int before SDL's buffer is
// freed, and as int even -32768 can be negated without overflow.
std::vector<int> LoadWav(const std::string& name) {
  SDL_AudioSpec format;
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(FindResource(name).value().c_str(), &format, &bytes, &length)) return {};
  const auto* first = reinterpret_cast<const Sint16*>(bytes);
  std::vector<int> samples(first, first + length / sizeof(Sint16));
  SDL_FreeWAV(bytes);
  return samples;
}

TEST(Audio, TheNotationGivesPitchesAndTimes) {
  const Voice voice = Read("UP = 1' -\nclip a key=57\nflute 50 1 1 . - 35, UP").at(0).voices.at(0);
  // Key 57 is 220 Hz, and octave 1 doubles it to 440. The dot ends the first note after one step,
  // and the dash after it prolongs the rest. "35," squeezes two notes into step 3, half a step
  // each, with the comma lowering the 5 by an octave. UP expands to a high 1 held for two steps, 4
  // and 5.
  const Note expected[] = {{0, 1, 440}, {3, 0.5f, 554.37f}, {3.5f, 0.5f, 329.63f}, {4, 2, 880}};
  EXPECT_EQ(voice.steps, 6);
  ASSERT_EQ(voice.notes.size(), std::size(expected));
  for (size_t i = 0; i < voice.notes.size(); ++i) {
    EXPECT_EQ(voice.notes[i].start, expected[i].start);
    EXPECT_EQ(voice.notes[i].length, expected[i].length);
    EXPECT_NEAR(voice.notes[i].hertz, expected[i].hertz, 0.01);
  }
}

TEST(Audio, AMistakeIsReportedWithItsLine) {
  // In the last case the flute has 3 steps and the drum 2, so the drum cannot fill the loop a
  // whole number of times.
  const std::pair<const char*, const char*> cases[] = {
      {"clip a\nkazoo 50 0 1", "test.score:2: unknown instrument"},
      {"clip a\nflute 50 0 1 2 3 |", "test.score:2: bar 1"},
      {"clip a\nflute 50 0 TUNE", "neither a note nor a phrase"},
      {"clip a\nflute 50 0 . .", "no note"},
      {"clip a speed=3", "unknown setting"},
      {"clip a", "test.score:1: the clip has no voice"},
      {"loop a\nflute 50 0 1 2 3\ndrum 50 0 1 .", "does not repeat evenly"},
  };
  for (const auto& mistake : cases) {
    EXPECT_THAT([&] { Read(mistake.first); }, testing::ThrowsMessage<SourceError>(testing::HasSubstr(mistake.second)));
  }
}

TEST(Audio, ALoopSoundsAsIfItHadBeenPlayingAllAlong) {
  const Samples once = Mix(Read("loop a tempo=60 room=50\nbell 50 0 . . . 5").at(0));
  const Samples twice = Mix(Read("loop a tempo=60 room=50\nbell 50 0 . . . 5 . . . 5").at(0));
  // Four steps last two seconds at tempo 60, so a step is half a second.
  ASSERT_EQ(once.size(), 2u * kSampleRate);
  EXPECT_GT(*std::max_element(once.begin(), once.begin() + 100), 0.01f) << "the last note rings on into the start";
  // The second half of the longer loop follows a real earlier pass, so it already contains the
  // ringing of that pass's last note. The short loop must match it by carrying its own tail round
  // to the start.
  for (size_t i = 0; i < once.size(); ++i) ASSERT_NEAR(once[i], twice[once.size() + i], 1e-4) << i;
}

TEST(Audio, NoPackagedClipIsSilentClippedOrClicks) {
  constexpr int kFull = 32767, kNear = 400;
  const auto names = ListResources("audio/");
  ASSERT_EQ(names.size(), 74u);
  for (const std::string& name : names) {
    const std::vector<int> samples = LoadWav(name);
    // More than 800 samples keep the indexing below in range: front, back and the last 400 samples
    // with their predecessors all exist.
    ASSERT_GT(samples.size(), 2u * kNear) << name;
    double energy = 0;
    for (const int sample : samples) energy += static_cast<double>(sample) * sample;
    // The root mean square must exceed 327, about 1% of full scale, and the peak must stay below
    // 90% of it.
    EXPECT_GT(std::sqrt(energy / samples.size()), kFull / 100) << name;
    EXPECT_LT(std::max(std::ranges::max(samples), -std::ranges::min(samples)), kFull * 0.9) << name;
    if (!name.ends_with("_loop")) {
      // A clip that plays once must begin and end near zero: both ends together stay below 65.
      EXPECT_LT(std::abs(samples.front()) + std::abs(samples.back()), kFull / 500) << name;
      continue;
    }
    int steepest = 0;
    for (size_t i = samples.size() - kNear; i < samples.size(); ++i)
      steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
    // A loop may join at any level, but the jump from its last sample to its first must be no
    // larger than the steepest step within its final 400 samples.
    EXPECT_LE(std::abs(samples.front() - samples.back()), steepest) << name;
  }
}

}  // namespace
}  // namespace quorvel::audio
