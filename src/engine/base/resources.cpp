/*
 * Finds packaged files by name through a sorted index. Both the folder, which is derived from the
 * running program's location, and the index are worked out once, on first use. Lookup, reading and
 * listing share that index, so files added later are not found.
 */
#include "engine/base/resources.h"

#include <map>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Index = std::map<std::string, Path, std::less<>>;

// Names are looked up here rather than joined to the folder, so none can lead out of it.
const Index& ResourceIndex() {
  static const Index index = [] {
    Index files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty index instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ResourceFolder(), error)) {
      if (!entry.is_regular_file(error)) continue;
      // emplace keeps the first entry, so names must differ in more than their extension.
      files.emplace(entry.path().lexically_relative(ResourceFolder()).replace_extension().string(), entry.path());
    }
    return files;
  }();
  return index;
}

}  // namespace

const Path& ResourceFolder() {
  // A program at /opt/game/bin/game gets /opt/game/resources.
  static const Path folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources";
  return folder;
}

std::optional<Path> FindResource(std::string_view name) {
  const auto found = ResourceIndex().find(name);
  if (found == ResourceIndex().end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> ReadResource(std::string_view name) {
  const auto path = FindResource(name);
  return path ? ReadFile(*path) : std::nullopt;
}

std::vector<std::string> ListResources(std::string_view prefix) {
  std::vector<std::string> names;
  const Index& index = ResourceIndex();
  // Sorting puts names with a common prefix side by side, so the first mismatch ends the walk.
  for (auto at = index.lower_bound(prefix); at != index.end() && at->first.starts_with(prefix); ++at) {
    names.push_back(at->first);
  }
  return names;
}

}  // namespace quorvel
