/*
 * Passes log lines to the engine log and keeps the latest of them in memory for two files.
 * `Log::Init` loads what the files hold, `Run` and `Err` append with a time stamp, and `Flush`
 * writes out a file that has new lines. Lines added after the last `Flush` or `Close` never reach
 * the disk.
 */
#include "core/storage/log.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/storage/game_db.h"
#include "engine/base/engine_log.h"
#include "engine/base/wall_clock.h"

namespace quorvel {
namespace {

std::string Timestamp() {
  const std::tm now = ToLocalTime(WallClockNow());
  char text[32];
  return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &now)};
}

class RollingFile {
 public:
  RollingFile(Path path, int length) : path_(std::move(path)) {
    // Reads through `path_`, since `path` has been moved from by now.
    std::istringstream stored(GameDB::ReadTextFile(path_).value_or(""));
    for (std::string line; std::getline(stored, line);) Keep(std::move(line), length);
  }

  void Append(std::string_view message, int length) {
    Keep(Timestamp().append(":").append(message), length);
    changed_ = true;
  }

  // Not synced to the disk: a log is not worth stalling a frame for.
  void Flush() {
    if (!std::exchange(changed_, false)) return;
    // The whole file is rewritten, because lines also drop off its front.
    std::ofstream file(path_, std::ios::binary);
    for (const std::string& line : lines_) file << line << '\n';
  }

 private:
  // The length comes with each call, so a change to `RunLogLen` takes effect at the next line.
  // With a length of 3 a fourth line pushes out the first; zero or less keeps nothing.
  void Keep(std::string line, int length) {
    lines_.push_back(std::move(line));
    while (std::ssize(lines_) > std::max(length, 0)) lines_.pop_front();
  }

  Path path_;
  std::deque<std::string> lines_;
  bool changed_ = false;
};

std::optional<RollingFile> m_runlog;
std::optional<RollingFile> m_errlog;

}  // namespace

void Log::Init() {
  m_runlog.emplace(GameDB::GetPersistenPath("run.log"), RunLogLen);
  m_errlog.emplace(GameDB::GetPersistenPath("err.log"), ErrLogLen);
}

void Log::Run(std::string_view msg) {
  LogInfo(msg);
  if (m_runlog && RunlogEnable) m_runlog->Append(msg, RunLogLen);
}

void Log::Err(std::string_view msg) {
  if (m_errlog && ErrLogEnable) m_errlog->Append(msg, ErrLogLen);
  LogError(msg);
}

void Log::Flush() {
  if (m_runlog) m_runlog->Flush();
  if (m_errlog) m_errlog->Flush();
}

void Log::Close() {
  Flush();
  m_runlog.reset();
  m_errlog.reset();
  RunlogEnable = ErrLogEnable = true;
  RunLogLen = ErrLogLen = kDefaultLength;
}

}  // namespace quorvel
