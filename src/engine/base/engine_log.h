#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class LogLevel { Info, Warning, Error };

// Diagnostics on standard error, from any thread. An error is a fault of the program or of its data.
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

// The least level that is printed; warnings unless changed.
void SetLogLevel(LogLevel level);

// Runs a callback whose failure must not end the game.
template <typename Call>
void LogErrorsOf(std::string_view what, Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    LogError(std::string(what) + " failed: " + error.what());
  } catch (...) {
    LogError(std::string(what) + " failed");
  }
}

// Collects the log, in place of printing it, while it lives. Captures nest, and each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view part) const;
  void Clear();

  std::vector<std::string> infos, warnings, errors;
};

}  // namespace quorvel
