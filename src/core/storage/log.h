#pragma once

#include <string_view>

namespace quorvel {

// The engine log plus the rolling files "run.log" and "err.log" of the data folder. Until `Init` has run, as in the
// server, lines go to the engine log alone.
struct Log {
  static constexpr int kDefaultLength = 256;

  static inline bool RunlogEnable = true;
  static inline int RunLogLen = kDefaultLength;
  static inline bool ErrLogEnable = true;
  static inline int ErrLogLen = kDefaultLength;

  static void Init();
  static void Run(std::string_view msg);
  static void Err(std::string_view msg);

  // Writes the files that have new lines. Called once a frame, since a computer turn logs hundreds of lines.
  static void Flush();
  // Flushes, and goes back to the state before `Init`.
  static void Close();
};

}  // namespace quorvel
