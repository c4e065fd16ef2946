#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/records/server_records.h"
#include "engine/base/files.h"

namespace quorvel::server {

// What the server hands to every player: the operator's files where the data folder has them, else the packaged ones.
// They are read at each call; a faulty one is logged and passed over.
class Documents {
 public:
  Documents(Path data_dir, Path packaged) : data_dir_(std::move(data_dir)), packaged_(std::move(packaged)) {}

  // With the versions of the guide and the patch filled in.
  ServerCfg Configuration(std::string_view language) const;
  // The guide as the game's help document.
  std::string HelpDocument() const;
  // These two are in the database encoding, and hold nothing unless the operator has put something there.
  std::string Patch() const;
  std::string PlayerOfficers() const;

 private:
  Path data_dir_, packaged_;
};

}  // namespace quorvel::server
