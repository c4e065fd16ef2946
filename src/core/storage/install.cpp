/*
 * Writes the packaged stories, system tables and portrait pack into the data folder, which has to
 * be set beforehand. Each function creates the folder first and hands its resource to
 * `ReplaceFile`; they differ in what a missing resource means.
 */
#include "core/storage/install.h"

#include "core/storage/game_db.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/resources.h"

namespace quorvel {
namespace {

// A failure shows when the first file is written.
void CreateDataFolder() {
  std::error_code error;
  std::filesystem::create_directories(GameDB::GetPersistenPath(), error);
}

}  // namespace

bool InitStoryDB() {
  CreateDataFolder();
  LogInfo("STORY DB NOT EXIST, INIT...");
  for (int sid = 1; sid <= kBuiltInStories; ++sid) {
    const std::optional<std::string> story = ReadResource(Format("database/story_{0}", sid));
    // Overwrites a story that is already there. A number without a packaged story is skipped, and
    // a failed write stops the loop with the earlier stories in place.
    if (story && !ReplaceFile(GameDB::GetStoryPath(sid), *story)) return false;
  }
  return true;
}

bool InitSysDB() {
  constexpr const char* kTables = "database/nuqsys";
  CreateDataFolder();
  LogInfo("SYS DB NOT EXIST, INIT...");
  LogInfo(Format("COPY {0} to {1}", kTables, GameDB::GetSys().string()));
  const std::optional<std::string> tables = ReadResource(kTables);
  if (!tables) LogError(Format("{0} is not packaged", kTables));
  return tables && ReplaceFile(GameDB::GetSys(), *tables);
}

bool InitDefaultResPack() {
  CreateDataFolder();
  if (const std::vector<Path> packs = GameDB::GetResPackPaths(); !packs.empty()) {
    LogInfo("Already has a custom res_pack:" + packs.front().string());
    return true;
  }
  const std::string pack = ReadResource("database/res_pack_1").value_or("");
  // Unlike the system tables, the pack is optional: with nothing packaged the call still succeeds.
  if (pack.empty()) return true;
  const Path target = GameDB::GetPersistenPath("res_pack_1.dat");
  LogInfo("COPY res_pack_1.dat to " + target.string());
  return ReplaceFile(target, pack);
}

}  // namespace quorvel
