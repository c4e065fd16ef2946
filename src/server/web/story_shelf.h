#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records/server_records.h"
#include "engine/base/files.h"

namespace quorvel::server {

struct PublishedStory {
  MetaDataStory entry;  // without its counts
  std::string file;
  std::string code;
  std::filesystem::file_time_type updated;

  // A story without a download code opens with any.
  bool OpensWith(std::string_view offered) const;
};

// The story files ("*.dat") of some folders, each with its optional "*.json" of author, visibility and code. The
// folders are looked at on every call, so publishing needs no restart. A faulty story is logged and left out.
class StoryShelf {
 public:
  // Of two stories with one id, that of the earlier folder is offered.
  explicit StoryShelf(std::vector<Path> folders) : folders_(std::move(folders)) {}

  // By id. The pointers last until the next call.
  std::map<int, const PublishedStory*> Stories();

 private:
  using Stamp = std::pair<std::filesystem::file_time_type, std::uintmax_t>;
  struct Cached {
    std::vector<Stamp> stamps;
    std::optional<PublishedStory> story;
  };

  std::vector<Path> folders_;
  std::map<Path, Cached> cache_;
};

}  // namespace quorvel::server
