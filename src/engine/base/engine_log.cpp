/*
 * Hands each log line to the live LogCapture objects, or prints it to standard error when there
 * are none. The three log functions differ only in level, prefix and target list, and all go
 * through Write. One mutex guards the capture list, the threshold and the appending of lines.
 */
#include "engine/base/engine_log.h"

#include <fmt/core.h>

#include <cstdio>
#include <mutex>

namespace quorvel {
namespace {

std::mutex log_mutex;
LogLevel printed_level = LogLevel::Warning;
std::vector<LogCapture*> captures;

void Write(LogLevel level, std::string_view prefix, std::vector<std::string> LogCapture::*lines,
           std::string_view text) {
  const std::lock_guard lock(log_mutex);
  // Captures receive the bare text, without the prefix and whatever the threshold; printed_level
  // matters only for printing.
  for (LogCapture* capture : captures) (capture->*lines).emplace_back(text);
  if (captures.empty() && level >= printed_level) std::fputs(fmt::format("{}{}\n", prefix, text).c_str(), stderr);
}

}  // namespace

void LogInfo(std::string_view text) { Write(LogLevel::Info, "", &LogCapture::infos, text); }
void LogWarning(std::string_view text) { Write(LogLevel::Warning, "warning: ", &LogCapture::warnings, text); }
void LogError(std::string_view text) { Write(LogLevel::Error, "error: ", &LogCapture::errors, text); }

void SetLogLevel(LogLevel level) {
  const std::lock_guard lock(log_mutex);
  printed_level = level;
}

LogCapture::LogCapture() {
  const std::lock_guard lock(log_mutex);
  captures.push_back(this);
}

LogCapture::~LogCapture() {
  const std::lock_guard lock(log_mutex);
  // Removal goes by address, so captures need not end in reverse order of creation.
  std::erase(captures, this);
}

bool LogCapture::Contains(std::string_view part) const {
  const std::lock_guard lock(log_mutex);
  for (const auto* lines : {&infos, &warnings, &errors}) {
    for (const std::string& line : *lines) {
      if (line.find(part) != std::string::npos) return true;
    }
  }
  return false;
}

void LogCapture::Clear() {
  const std::lock_guard lock(log_mutex);
  for (auto* lines : {&infos, &warnings, &errors}) lines->clear();
}

}  // namespace quorvel
