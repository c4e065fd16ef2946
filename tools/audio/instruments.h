#pragma once

#include <string_view>
#include <vector>

namespace quorvel::audio {

inline constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

// Plays one note, held for `seconds`. The sound may ring on for longer, and starts and ends in silence.
using Instrument = Samples (*)(float hertz, float seconds);

// Null for an unknown name.
Instrument FindInstrument(std::string_view name);

}  // namespace quorvel::audio
