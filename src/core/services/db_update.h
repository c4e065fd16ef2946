#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/task.h"

namespace quorvel {

// Has the web server convert the stories, saves and custom officers of older versions.
struct DBUpdate {
  using Progress = std::function<void(const std::string& text, float fraction)>;

  // The old files: stories, then saves, then the custom officers.
  static std::vector<Path> checkNeedUpdate();

  // All or nothing: the old files are deleted once every one is converted, checked and written. They, and every
  // file that is replaced, are first copied into "dbbackup160".
  static Task<bool> update_159_160_online(std::vector<Path> files, Progress progress);

  // A developer's check of the server: sends the working folder's old built-in stories and writes nothing.
  static Task<bool> dev_update_159_160_online();

  // Whether a converted text can be loaded as what the old file's name says.
  static bool testUpdateDb(const std::string& filename, const std::string& payload);
};

}  // namespace quorvel
