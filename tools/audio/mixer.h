#pragma once

#include <string>

#include "audio/score.h"

namespace quorvel::audio {

// Plays a clip. What rings past the end of a loop is added to its start, so the join is seamless.
Samples Mix(const Clip& clip);

// A 16-bit mono WAV file.
std::string EncodeWav(const Samples& samples);

}  // namespace quorvel::audio
