/*
 * Converts the player's files from the old format to the new one with the help of the web server.
 * checkNeedUpdate finds the old files, and update_159_160_online takes them through three steps:
 * Plan backs them up and names their targets, ConvertAll has each one converted and keeps the
 * results in memory, and WriteAll puts them on disk. No target is touched before every file has
 * been converted and test-read, and the old files are deleted only after all targets are written.
 * A failure at any step gives false and leaves the old files in place.
 */
#include "core/services/db_update.h"

#include <algorithm>
#include <optional>

#include "core/records/server_records.h"
#include "core/services/web_client.h"
#include "core/storage/encoding.h"
#include "core/storage/game_db.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr const char* kOldCustomHeros = "customhero.dat";
constexpr const char* kBackupFolder = "dbbackup160";

struct Conversion {
  Path source;
  Path target;
  // Filled by ConvertAll and written by WriteAll; empty until then.
  std::string payload;
  // Set by WriteAll before its first write. Undo relies on it to choose between restoring the
  // target and deleting it.
  bool replaces = false;  // the target existed, and lies in the backup folder
};

Path BackupOf(const Path& file) { return GameDB::GetPersistenPath(kBackupFolder) / file.filename(); }

bool Exists(const Path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

bool BackUp(const Path& file) {
  std::error_code error;
  // An error here is not looked at, because without the folder the ReplaceFile below fails and
  // reports it.
  std::filesystem::create_directories(GameDB::GetPersistenPath(kBackupFolder), error);
  const std::optional<std::string> bytes = ReadFile(file);
  if (!bytes || !ReplaceFile(BackupOf(file), *bytes)) return false;
  LogWarning(Format("copy {0} to {1}", file.string(), BackupOf(file).string()));
  return true;
}

// "3_story.txt" becomes "story_3.dat"; nothing for a name of another form.
std::optional<Path> CurrentPathOf(const Path& old_file) {
  if (old_file.filename() == kOldCustomHeros) return GameDB::GetCustomHeroPath();
  const std::string stem = old_file.stem();
  // Without a bar, find gives npos, for which substr would throw. Limited to the size, it makes
  // the second part empty, and no form matches.
  const size_t bar = std::min(stem.find('_'), stem.size());
  // For "3_story" the bar is at 1, which splits the stem into "3" and "_story". A stem such as
  // "a_story" has no number and gets no path.
  const std::optional<int> number = ParseNumber(stem.substr(0, bar));
  if (number && stem.substr(bar) == "_story") return GameDB::GetStoryPath(*number);
  if (number && stem.substr(bar) == "_save") return GameDB::GetSavePath(*number);
  return std::nullopt;
}

// Backs the old files up and finds their new names.
std::optional<std::vector<Conversion>> Plan(const std::vector<Path>& files) {
  std::vector<Conversion> plan;
  for (const Path& file : files) {
    const std::optional<Path> target = CurrentPathOf(file);
    // Two old files with the same target would overwrite each other, so that stops the update just
    // as an unknown name does. One such file is enough to give up the whole plan.
    if (!target || std::ranges::count(plan, *target, &Conversion::target) > 0) {
      LogWarning("no new name for old file:" + file.string());
      return std::nullopt;
    }
    if (!BackUp(file)) return std::nullopt;
    plan.push_back({file, *target});
  }
  return plan;
}

Task<HttpReply> asyncUpdateDb160(const std::string& filename, const std::string& text) {
  const std::string url = "/quorvel1/client.php?cmd=updatedb_web";
  // Decides the encoding: the text of "3_story.txt" is sent in Base64, that of "3_save.dat" as it
  // is.
  const bool is_story = filename.find("story") != std::string::npos;
  LogInfo("url=" + KARVWWWHelper::ActiveRoot() + url);
  return KARVWWWHelper::Send(url, {{"curver", "159"},
                                   {"tover", "160"},
                                   {"filename", filename},
                                   {"format", "b"},
                                   {"data", is_story ? Base64encode(text) : text}});
}

// Gives the converted text only if the reply arrived, parses, carries rc 0 and passes
// testUpdateDb. Every other outcome is logged with its reason and gives nothing, which ends the
// conversion.
std::optional<std::string> CheckedPayload(const std::string& filename, const HttpReply& reply) {
  const auto fail = [](const std::string& reason) {
    LogWarning(reason);
    return std::nullopt;
  };
  if (!reply.Ok() || reply.body.empty()) return fail("server response err: " + reply.error);
  // ReadJson would refuse a null as well; the separate test gives it a log line of its own.
  if (reply.body == "null") return fail("decode server response =null,raw=" + reply.body);
  DbUpdateRs result;
  try {
    ReadJson(reply.body, result);
  } catch (const JsonError&) {
    return fail("EXP:decode server response =null,raw=" + reply.body);
  }
  if (result.rc != 0) return fail(Format("update err!rc:{0},info:{1}", result.rc, result.info));
  // The trial reading happens while the old data is still the only data on disk, so an unreadable
  // answer costs nothing.
  if (!DBUpdate::testUpdateDb(filename, result.payload)) {
    return fail(Format("test update db:{0} faild: data:{1}", filename, result.payload));
  }
  return result.payload;
}

// `plan` belongs to the awaiting caller.
Task<bool> ConvertAll(std::vector<Conversion>* plan, DBUpdate::Progress progress) {
  for (size_t index = 0; index < plan->size(); ++index) {
    // The reference stays valid across the co_await below as long as nobody resizes the plan
    // meanwhile.
    Conversion& file = (*plan)[index];
    const std::string filename = file.source.filename();
    LogWarning("online update db :" + file.source.string());
    // Reports the share that is already done: with four files 0, 0.25, 0.5 and 0.75. An empty plan
    // skips the loop, so there is no division by 0.
    progress(LANG::format("UPDATE_DB_EACH", filename), static_cast<float>(index) / static_cast<float>(plan->size()));
    const std::optional<std::string> text = GameDB::ReadTextFile(file.source);
    if (!text) {
      LogWarning("cannot read " + file.source.string());
      co_return false;
    }
    const HttpReply reply = co_await asyncUpdateDb160(filename, *text);
    const std::optional<std::string> payload = CheckedPayload(filename, reply);
    if (!payload) co_return false;
    file.payload = *payload;
  }
  co_return true;
}

// Copies back rather than renames, so that the backup stays; on a full disk a rename is all that is left.
void Undo(const Conversion& file) {
  // A target that did not exist before has no backup, so undoing it means deleting it.
  if (!file.replaces) {
    GameDB::DeleteFile(file.target);
    return;
  }
  const std::optional<std::string> before = ReadFile(BackupOf(file.target));
  if (before && ReplaceFile(file.target, *before)) return;
  std::error_code error;
  std::filesystem::rename(BackupOf(file.target), file.target, error);
  if (error) LogError(Format("cannot restore {0}: {1}", file.target.string(), error.message()));
}

bool WriteAll(std::vector<Conversion>& plan) {
  // A loop of its own, finished before the first write: if one backup fails, no target has changed
  // yet and there is nothing to undo.
  for (Conversion& file : plan) {
    file.replaces = Exists(file.target);
    if (file.replaces && !BackUp(file.target)) return false;
  }
  for (auto file = plan.begin(); file != plan.end(); ++file) {
    if (!ReplaceFile(file->target, file->payload)) {
      // Undoes the targets written so far, from the first up to but not including the one that
      // failed. If the third write fails, the first two are undone.
      std::for_each(plan.begin(), file, Undo);
      return false;
    }
    LogWarning(Format("online update {0}->{1} completed", file->source.string(), file->target.string()));
  }
  return true;
}

}  // namespace

// Gives the files that update_159_160_online expects; an empty list means that there is nothing to
// convert.
std::vector<Path> DBUpdate::checkNeedUpdate() {
  std::vector<Path> files;
  for (const char* pattern : {"*_story.txt", "*_save.dat", kOldCustomHeros}) {
    std::ranges::copy(ListFiles(GameDB::GetPersistenPath(), pattern), std::back_inserter(files));
  }
  return files;
}

// The files and the callback are taken by value, as the coroutine goes on after its caller's
// arguments may be gone.
Task<bool> DBUpdate::update_159_160_online(std::vector<Path> files, Progress progress) {
  progress(LANG::str("UPDATE_DB_BACKUP"), 0);
  std::optional<std::vector<Conversion>> plan = Plan(files);
  bool converted = false;
  // The plan lives in this coroutine, which waits here, so the pointer stays valid throughout.
  if (plan) converted = co_await ConvertAll(&*plan, progress);
  // The order matters: `converted` is true only if there is a plan, so WriteAll never sees a
  // missing one. WriteAll has already undone its own writes when it gives false.
  if (!converted || !WriteAll(*plan)) {
    progress(LANG::str("UPDATE_DB_ROLLBACK"), 1);
    LogWarning("ROLLBACL: DBUPDATE");
    co_return false;
  }
  LogWarning("APPLY: DBUPDATE");
  // Comes last, so that after a failure checkNeedUpdate still finds the old files. The copies in
  // the backup folder stay.
  for (const Path& file : files) GameDB::DeleteFile(file);
  co_return true;
}

// Sends a fixed set of stories through the server and the trial reading, stops at the first
// failure and writes nothing: the entries have no target, and the payloads are dropped with the
// list.
Task<bool> DBUpdate::dev_update_159_160_online() {
  static constexpr int kOldStories[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
  std::vector<Conversion> files;
  for (int sid : kOldStories) files.push_back({Format("{0}_story", sid)});
  const Progress unseen = [](const std::string&, float) {};
  co_return co_await ConvertAll(&files, unseen);
}

// Reads the payload into a record that is then thrown away; only whether that works counts. Custom
// heroes have their own record type, while stories and saves are both read as a DataStory.
bool DBUpdate::testUpdateDb(const std::string& filename, const std::string& payload) {
  try {
    if (filename == kOldCustomHeros) {
      DecodeRecord<DataCustomHeros>(payload);
    } else {
      DataStory story;
      ReadJson(decode(payload), story);
    }
    return true;
  } catch (const std::runtime_error& error) {
    LogWarning(error.what());
    return false;
  }
}

}  // namespace quorvel
