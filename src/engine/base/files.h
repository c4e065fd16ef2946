#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

using Path = std::filesystem::path;

// All bytes of a regular file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const Path& path);

// Leaves the old file or the new one, whole, whatever happens. Logs why it failed.
[[nodiscard]] bool ReplaceFile(const Path& path, std::string_view bytes);

// The regular files of a folder whose names match a pattern with `*` and `?`, sorted by name.
std::vector<Path> ListFiles(const Path& folder, const std::string& pattern);

// Whether a path from outside stays below the folder that it is joined to.
bool IsConfinedPath(const Path& relative);

// A new empty folder that is removed, with all it holds, when this object goes.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const Path& path() const { return path_; }

 private:
  Path path_;
};

}  // namespace quorvel
