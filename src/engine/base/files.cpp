/*
 * Reads files whole, replaces them in one step, lists folders and provides temporary ones.
 * ReplaceFile writes and syncs a hidden sibling, renames it over the target and then syncs the
 * folder, so the name never refers to a half-written file. IsConfinedPath judges the text of a
 * path alone and does not consult the disk.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

bool WriteAndSync(const Path& path, std::string_view bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    // An interrupted write is tried again, and a short one advances by what was accepted.
    if (written < 0 && errno != EINTR) break;
    if (written > 0) bytes.remove_prefix(written);
  }
  const bool whole = bytes.empty() && ::fsync(file) == 0;
  // close comes first in the condition so that the descriptor is released even after a failed
  // write.
  return ::close(file) == 0 && whole;
}

void SyncFolder(const Path& path) {
  const int folder = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

}  // namespace

std::optional<std::string> ReadFile(const Path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return std::nullopt;
  std::string bytes(size, '\0');
  std::ifstream file(path, std::ios::binary);
  // A file that shrank since its size was taken fails here; an empty file yields an empty string.
  if (!file.read(bytes.data(), std::ssize(bytes))) return std::nullopt;
  return bytes;
}

bool ReplaceFile(const Path& path, std::string_view bytes) {
  // The temporary file shares the target's folder because rename cannot cross file systems:
  // saves/a.json goes through saves/.a.json.new.
  const Path temporary = path.parent_path() / ("." + path.filename().string() + ".new");
  if (WriteAndSync(temporary, bytes) && ::rename(temporary.c_str(), path.c_str()) == 0) {
    SyncFolder(path.parent_path());
    return true;
  }
  // The reason is saved before unlink, which may overwrite errno.
  const std::string reason = std::strerror(errno);
  ::unlink(temporary.c_str());
  LogError("cannot write " + path.string() + ": " + reason);
  return false;
}

std::vector<Path> ListFiles(const Path& folder, const std::string& pattern) {
  std::vector<Path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // FNM_PERIOD keeps a leading `*` from matching hidden names, such as a leftover temporary of
    // ReplaceFile.
    const bool matches = ::fnmatch(pattern.c_str(), entry.path().filename().c_str(), FNM_PERIOD) == 0;
    if (matches && entry.is_regular_file(error)) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

bool IsConfinedPath(const Path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.native().find('\0') != std::string::npos) return false;
  // Whole steps are compared, so "a/../b" is refused while "a..b" passes.
  return std::none_of(relative.begin(), relative.end(), [](const Path& step) { return step == ".."; });
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "quorvel-XXXXXX").string();
  // mkdtemp writes the chosen name into the string itself, so path_ is set only afterwards.
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace quorvel
