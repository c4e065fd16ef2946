/*
 * Maps the game's files to paths in one data folder and reads and writes them there.
 * `SetDataFolder` has to come first, because the named paths are built by `GetPersistenPath`,
 * which throws while the folder is empty. Records and stories pass through the Base64 and gzip
 * encoding, whereas the helper document and the debug settings are plain JSON. Text from the
 * server goes through `WriteDownloaded`, which tries to decode it before it replaces the file on
 * disk.
 */
#include "core/storage/game_db.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/storage/encoding.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/utf8.h"

namespace quorvel {
namespace {

Path& DataFolder() {
  static Path folder;
  return folder;
}

template <class Record>
std::optional<Record> ReadDownloaded(const Path& path) {
  const std::string text = GameDB::ReadTextFile(path).value_or("");
  if (text.empty()) return std::nullopt;
  try {
    return DecodeRecord<Record>(text);
  } catch (const std::runtime_error& error) {
    LogWarning(Format("{0} damaged: {1}", path.string(), error.what()));
    return std::nullopt;
  }
}

template <class Check>
bool WriteDownloaded(const Path& path, std::string_view text, Check throw_if_damaged) {
  if (text.empty()) return false;
  try {
    // Only the exception matters: the decoded value is dropped and the text is stored as it came,
    // so the file holds what the server sent and not a new encoding of it.
    throw_if_damaged(text);
  } catch (const std::runtime_error& error) {
    LogWarning(Format("new {0} refused: {1}", path.filename().string(), error.what()));
    return false;
  }
  return ReplaceFile(path, text);
}

// Serves both as the reader and as the check of `WriteDownloaded`, so the two accept the same
// documents: `{}` and `[1]` are refused, `{"a":1}` passes.
Json ParseHelperDoc(std::string_view text) {
  Json document = ParseJson(text);
  if (!document.is_object() || document.empty()) throw JsonError("expected an object with members");
  return document;
}

}  // namespace

void GameDB::SetDataFolder(Path folder) { DataFolder() = std::move(folder); }

Path GameDB::GetPersistenPath(const Path& relative) {
  if (DataFolder().empty()) {
    constexpr const char* kNoFolder = "no persistent data folder!!!";
    LogError(kNoFolder);
    throw std::runtime_error(kNoFolder);
  }
  // The `/` operator of paths drops the folder when `relative` is absolute; `GetScriptPath`
  // therefore checks its name before it comes here.
  return relative.empty() ? DataFolder() : DataFolder() / relative;
}

Path GameDB::GetStoryPath(int sid) { return GetPersistenPath(Format("story_{0}.dat", sid)); }
// The pattern has to match the names that `GetStoryPath` makes, such as "story_3.dat".
std::vector<Path> GameDB::GetFullPathOfStroys() { return ListFiles(GetPersistenPath(), "story_*.dat"); }
Path GameDB::GetSavePath(int slot) { return GetPersistenPath(Format("save_{0}.dat", slot)); }
std::vector<Path> GameDB::GetResPackPaths() { return ListFiles(GetPersistenPath(), "res_pack_*.dat"); }

std::optional<Path> GameDB::GetScriptPath(const Path& relative) {
  if (IsConfinedPath(relative)) return GetPersistenPath(relative);
  LogWarning("script path refused:" + relative.string());
  return std::nullopt;
}

std::optional<std::string> GameDB::ReadTextFile(const Path& path) {
  std::optional<std::string> text = ReadFile(path);
  if (text && text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
  return text;
}

bool GameDB::DeleteFile(const Path& path) {
  std::error_code error;
  // Removing a file that doesn't exist sets no error, so it counts as deleted.
  std::filesystem::remove(path, error);
  if (error) LogError(Format("cannot delete {0}: {1}", path.string(), error.message()));
  return !error;
}

std::string GameDB::ReadDB(const Path& path, bool compressed) {
  std::string text = ReadTextFile(path).value_or("");
  if (!compressed || text.empty()) return text;
  text = decode(text);
  // Drops one pair of quotes around the whole text: `"abc"` becomes `abc`. The size check keeps a
  // lone quote from counting as both ends, and escapes inside stay as they are.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

bool GameDB::WriteDB(const Path& path, std::string_view text) {
  // Chosen by the file name alone. Text for another file is written as given, so `WriteSave`
  // encodes its record before the call.
  const bool encoded = path.filename() == GetCustomHeroPath().filename();
  return ReplaceFile(path, std::string(kByteOrderMark) + (encoded ? encode(text) : std::string(text)));
}

bool GameDB::SaveExist(int slot) {
  std::error_code error;
  return std::filesystem::exists(GetSavePath(slot), error);
}

std::unique_ptr<DataStory> GameDB::ReadStory(const Path& path) {
  auto story = std::make_unique<DataStory>();
  ReadJson(ReadDB(path, /*compressed=*/true), *story);
  return story;
}

bool GameDB::WriteSave(const DataStory& story, int slot) { return WriteDB(GetSavePath(slot), EncodeRecord(story)); }

std::optional<DataPatch> GameDB::GetPatch() { return ReadDownloaded<DataPatch>(GetPatchPath()); }

bool GameDB::WritePatch(std::string_view text) {
  return WriteDownloaded(GetPatchPath(), text, DecodeRecord<DataPatch>);
}

std::optional<DataPlayerHero> GameDB::GetPlayerHero() { return ReadDownloaded<DataPlayerHero>(GetPlayerHeroPath()); }

bool GameDB::WritePlayerHero(std::string_view text) {
  return WriteDownloaded(GetPlayerHeroPath(), text, DecodeRecord<DataPlayerHero>);
}

Json GameDB::GetHelperDoc() {
  try {
    return ParseHelperDoc(ReadTextFile(GetHelperDocPath()).value_or(""));
  } catch (const JsonError&) {
    return nullptr;
  }
}

bool GameDB::WriteHelperDoc(std::string_view text) { return WriteDownloaded(GetHelperDocPath(), text, ParseHelperDoc); }

std::optional<DebugCfg> GameDB::ReadDebugCfg() {
  const std::optional<std::string> text = ReadTextFile(GetPersistenPath("debugcfg.json"));
  if (!text) return std::nullopt;
  LogWarning("load debugcfg:");
  LogWarning(*text);
  try {
    return FromJson<DebugCfg>(*text);
  } catch (const JsonError& error) {
    LogWarning(error.what());
    return std::nullopt;
  }
}

std::vector<DataResPack> GameDB::getExistResPackList() {
  std::vector<DataResPack> packs;
  for (const Path& path : GetResPackPaths()) {
    try {
      auto pack = DecodeRecord<DataResPack>(ReadTextFile(path).value_or(""));
      // A later pack with a known `rid` is left out of the list, but its file stays. Which one
      // comes first depends on the order of `ListFiles`.
      if (std::ranges::count(packs, pack.rid, &DataResPack::rid) == 0) packs.push_back(std::move(pack));
    } catch (const std::runtime_error& error) {
      LogInfo(error.what());
      LogWarning(Format("{0} deserialize err,deleting it...", path.filename().string()));
      DeleteFile(path);
    }
  }
  return packs;
}

}  // namespace quorvel
