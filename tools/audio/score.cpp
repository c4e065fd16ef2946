/*
 * Reads score lines into clips whose notes are timed in steps and pitched in hertz. A line defines
 * a phrase, opens a clip or loop, or adds a voice to the clip opened last. Phrases and settings
 * carry over from line to line, so the order of lines matters. A clip is checked once its voices
 * are complete, at the next heading or at the end. The reader keeps a pointer to the heading for
 * its errors, so the lines must outlive it.
 */
#include "audio/score.h"

#include <cmath>
#include <map>

namespace quorvel::audio {
namespace {

constexpr int kStepsPerBar = 8;
constexpr int kOctave = 12;
constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};
// Pitches are MIDI note numbers, where 60 is middle C.
constexpr int kConcertA = 69;
constexpr float kConcertHertz = 440;

using Words = std::vector<std::string>;

class ScoreReader {
 public:
  void Read(const SourceLine& line) {
    const Words words = SplitList(line.text);
    if (words.size() > 2 && words[1] == "=") {
      // Expanded when defined, so a phrase can use earlier ones but never itself, and redefining
      // one leaves those built from it unchanged.
      phrases_[words[0]] = Expand({words.begin() + 2, words.end()});
    } else if (words[0] == "clip" || words[0] == "loop") {
      Finish();
      BeginClip(line, words);
    } else {
      line.Require(heading_ != nullptr, "a voice needs a clip before it");
      clips_.back().voices.push_back(ReadVoice(line, words));
    }
  }

  std::vector<Clip> Take() {
    Finish();
    return std::move(clips_);
  }

 private:
  Words Expand(const Words& words) const {
    Words expanded;
    for (const std::string& word : words) {
      const auto phrase = phrases_.find(word);
      if (phrase == phrases_.end()) {
        expanded.push_back(word);
      } else {
        expanded.insert(expanded.end(), phrase->second.begin(), phrase->second.end());
      }
    }
    return expanded;
  }

  // Settings stay in force for the clips that follow.
  void BeginClip(const SourceLine& line, const Words& words) {
    line.Require(words.size() > 1, "a clip needs a path");
    for (size_t i = 2; i < words.size(); ++i) {
      const Words setting = SplitFields(words[i], '=');
      line.Require(setting.size() == 2 && settings_.contains(setting[0]), "unknown setting " + words[i]);
      Setting& target = settings_[setting[0]];
      target.value = line.Number(setting[1], target.lowest, target.highest);
    }
    const auto value = [&](const char* name) { return static_cast<float>(settings_[name].value); };
    // A step is half a beat: at tempo 120 it lasts 30 / 120 = 0.25 s, and a bar of 8 steps 2 s.
    clips_.push_back({words[1], words[0] == "loop", 30 / value("tempo"), value("peak") / 100, value("room") / 100, {}});
    heading_ = &line;
  }

  void Finish() const {
    if (heading_ == nullptr) return;
    const Clip& clip = clips_.back();
    heading_->Require(!clip.voices.empty(), "the clip has no voice");
    for (const Voice& voice : clip.voices) {
      // With 32 steps in the first voice, 8 pass, while 12 and 64 fail. So the first voice of a
      // loop is also its longest.
      heading_->Require(!clip.loops || clip.voices.front().steps % voice.steps == 0,
                        "a voice does not repeat evenly within the first voice");
    }
  }

  Voice ReadVoice(const SourceLine& line, const Words& words) {
    line.Require(words.size() > 3, "expected: instrument level octave notes");
    Voice voice{FindInstrument(words[0]), static_cast<float>(line.Number(words[1], 1, 100)) / 100, {}};
    line.Require(voice.instrument != nullptr, "unknown instrument " + words[0]);
    const int tonic = settings_["key"].value + kOctave * line.Number(words[2], -3, 3);
    // Whether a "-" prolongs a note. After a rest, or at the start, it is one more step of
    // silence.
    bool sounding = false;
    for (const std::string& word : Expand({words.begin() + 3, words.end()})) {
      if (word == "|") {
        // A bar line takes no step itself. After 15 steps it fails and names bar 15 / 8 + 1 = 2.
        line.Require(voice.steps % kStepsPerBar == 0,
                     "bar " + std::to_string(voice.steps / kStepsPerBar + 1) + " is not of 8 steps");
        continue;
      }
      if (word == "-") {
        // Only the last note of a word is held: "13" and then "-" gives lengths of 0.5 and 1.5
        // steps.
        if (sounding) ++voice.notes.back().length;
      } else if ((sounding = word != ".")) {
        AddStep(line, word, tonic, voice);
      }
      ++voice.steps;
    }
    line.Require(!voice.notes.empty(), "the voice has no note");
    return voice;
  }

  // The notes of one word share its step.
  static void AddStep(const SourceLine& line, const std::string& word, int tonic, Voice& voice) {
    std::vector<int> pitches;
    for (const char c : word) {
      if (c >= '1' && c <= '7') {
        pitches.push_back(tonic + kMajorScale[c - '1']);
      } else {
        // An octave mark needs a digit before it. Marks add up, so two of them shift by 24
        // semitones.
        line.Require(!pitches.empty() && (c == '\'' || c == ','), "'" + word + "' is neither a note nor a phrase");
        pitches.back() += c == ',' ? -kOctave : kOctave;
      }
    }
    const float length = 1 / static_cast<float>(pitches.size());
    auto start = static_cast<float>(voice.steps);
    for (const int pitch : pitches) {
      // Twelve semitones double the frequency: pitch 60 gives 440 * 2^(-9 / 12), about 261.6 Hz.
      voice.notes.push_back(
          {start, length, kConcertHertz * std::exp2(static_cast<float>(pitch - kConcertA) / kOctave)});
      start += length;
    }
  }

  struct Setting {
    int value, lowest, highest;
  };

  // The value, then its lowest and highest. The value given here holds until a heading changes it.
  std::map<std::string, Setting> settings_ = {
      {"tempo", {120, 30, 1200}}, {"key", {60, 36, 84}}, {"peak", {50, 1, 95}}, {"room", {0, 0, 100}}};
  std::map<std::string, Words> phrases_;
  std::vector<Clip> clips_;
  const SourceLine* heading_ = nullptr;
};

}  // namespace

std::vector<Clip> ReadScore(const std::vector<SourceLine>& lines) {
  ScoreReader reader;
  for (const SourceLine& line : lines) reader.Read(line);
  return reader.Take();
}

}  // namespace quorvel::audio
