#pragma once

#include <string>
#include <vector>

#include "audio/instruments.h"
#include "sources/source_file.h"

namespace quorvel::audio {

struct Note {
  float start, length;  // in steps
  float hertz;
};

struct Voice {
  Instrument instrument;
  float level;
  std::vector<Note> notes;
  int steps = 0;
};

// One piece of music or one effect.
struct Clip {
  std::string path;
  bool loops = false;
  float step_seconds = 0;
  float peak = 0;  // of the finished sound, 0..1
  float room = 0;  // how much reverberation
  std::vector<Voice> voices;
};

// Reads the notation of content/audio/README.md.
std::vector<Clip> ReadScore(const std::vector<SourceLine>& lines);

}  // namespace quorvel::audio
