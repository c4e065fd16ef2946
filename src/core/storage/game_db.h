#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/file_records.h"
#include "core/records/story.h"
#include "engine/base/files.h"
#include "engine/base/json.h"

namespace quorvel {

struct SysConfig {
  static constexpr int SAVE_SLOT_NUM = 8;  // numbered from 1
};

// The files of the data folder. A missing file is never an error, and every read skips a byte-order mark. A write
// replaces its file whole or not at all, and says which.
struct GameDB {
  static void SetDataFolder(Path folder);
  // Throws when there is no data folder.
  static Path GetPersistenPath(const Path& relative = {});

  static Path GetStoryPath(int sid);
  static std::vector<Path> GetFullPathOfStroys();
  static Path GetSavePath(int slot);
  static Path GetSys() { return GetPersistenPath("nuqsys.dat"); }
  static Path GetGameCfgPath() { return GetPersistenPath("gamecfg.dat"); }
  static Path GetCustomHeroPath() { return GetPersistenPath("custhero.dat"); }
  static Path GetPlayerHeroPath() { return GetPersistenPath("playerheros.dat"); }
  static Path GetInfoPath() { return GetPersistenPath("info"); }
  static Path GetServerCfgPath() { return GetPersistenPath("servercfg.cfg"); }
  static Path GetHelperDocPath() { return GetPersistenPath("helpdoc.json"); }
  static Path GetPatchPath() { return GetPersistenPath("patch.dat"); }
  // Nothing for a name that would leave the data folder.
  static std::optional<Path> GetScriptPath(const Path& relative);
  static std::vector<Path> GetResPackPaths();

  static std::optional<std::string> readFile(const Path& relative) { return ReadFile(GetPersistenPath(relative)); }
  static std::optional<std::string> ReadTextFile(const Path& path);
  [[nodiscard]] static bool WriteTextFile(const Path& path, std::string_view text) { return ReplaceFile(path, text); }
  // True when the file is gone afterwards.
  static bool DeleteFile(const Path& path);

  // Empty for a missing or empty file. Throws `EncodingError` for one that does not decode.
  static std::string ReadDB(const Path& path, bool compressed);
  // With a byte-order mark; the custom officers' text is encoded first.
  [[nodiscard]] static bool WriteDB(const Path& path, std::string_view text);

  static bool SaveExist(int slot);
  // These two throw for a file that is missing or damaged.
  static std::unique_ptr<DataStory> ReadStory(const Path& path);
  static std::unique_ptr<DataStory> ReadSave(int slot) { return ReadStory(GetSavePath(slot)); }
  [[nodiscard]] static bool WriteSave(const DataStory& story, int slot);
  static bool DeleteSave(int slot) { return DeleteFile(GetSavePath(slot)); }

  [[nodiscard]] static bool WriteCustory(int sid, std::string_view text) {
    return WriteTextFile(GetStoryPath(sid), text);
  }
  static bool DeleteCustory(int sid) { return DeleteFile(GetStoryPath(sid)); }

  // What the server sent. A damaged file is logged and counts as absent; a text that would be one is not written.
  static std::optional<DataPatch> GetPatch();
  [[nodiscard]] static bool WritePatch(std::string_view text);
  static std::optional<DataPlayerHero> GetPlayerHero();
  [[nodiscard]] static bool WritePlayerHero(std::string_view text);
  // An object with at least one member, or null.
  static Json GetHelperDoc();
  [[nodiscard]] static bool WriteHelperDoc(std::string_view text);

  static std::optional<std::string> ReadServerCfg() { return ReadTextFile(GetServerCfgPath()); }
  [[nodiscard]] static bool StoreServerCfg(std::string_view text) { return WriteTextFile(GetServerCfgPath(), text); }
  static std::optional<DebugCfg> ReadDebugCfg();

  // The portrait packs, the first of each id. A damaged one is logged and deleted.
  static std::vector<DataResPack> getExistResPackList();
};

}  // namespace quorvel
