#pragma once

namespace quorvel {

// How the process was started.
struct RunMode {
  // The option --dev: more logging, simulated videos, the development server and scripts from the data folder.
  static inline bool dev = false;
  // A developer's harness drives the campaign or the battle. The boot switches both off.
  static inline bool l1_test = false;
  static inline bool l2_test = false;
};

}  // namespace quorvel
