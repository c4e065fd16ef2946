#pragma once

#include <string>

#include "core/storage/game_db.h"
#include "core/storage/log.h"
#include "core/store/datacenter.h"

namespace quorvel {

// An empty data folder for the length of a test; the store and the logs go with it.
class ScratchDataFolder {
 public:
  ScratchDataFolder() { GameDB::SetDataFolder(path()); }
  ~ScratchDataFolder() {
    Datacenter::Shutdown();
    Log::Close();
    GameDB::SetDataFolder({});
  }

  const Path& path() const { return folder_.path(); }
  bool Has(const std::string& name) const { return std::filesystem::exists(path() / name); }
  std::string Read(const std::string& name) const { return ReadFile(path() / name).value_or("<missing>"); }
  void Write(const std::string& name, std::string_view bytes) const {
    if (!ReplaceFile(path() / name, bytes)) throw std::runtime_error("cannot write " + name);
  }

 private:
  TemporaryFolder folder_;
};

}  // namespace quorvel
