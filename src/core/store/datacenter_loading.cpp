/*
 * Fills the store from the data folder and the package, with RetrieveGlobal running the loaders in
 * turn. Damaged stories and saves are logged and passed over, and a damaged tuning file gives way
 * to the packaged values. The global tables are reinstalled once, and a second failure reaches the
 * caller. Stories and their file paths are recorded together under the same sid, which is what
 * DeleteStory relies on later.
 */
#include <algorithm>

#include "core/records/typed_json.h"
#include "core/storage/encoding.h"
#include "core/storage/install.h"
#include "core/storage/log.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/resources.h"

namespace quorvel {
namespace {

void WarnDamaged(const Path& path, const std::exception& error) {
  LogWarning(Format("{0} damaged: {1}", path.string(), error.what()));
}

void WarnStorySkipped(const Path& path, std::string_view reason) {
  LogWarning("story:" + path.string() + " damaged");
  LogInfo(reason);
}

// Keeps the bytes, under a name that nothing else is kept under, where no later write can reach them.
void MoveAside(const Path& path) {
  // The calls that take an error code do not throw for file system errors, which matters because
  // LoadCustomHero calls this from its catch block.
  std::error_code error;
  Path aside = path.string() + ".damaged";
  // The names tried are x.damaged, x.damaged2, x.damaged3 and so on, until one is not in use.
  for (int number = 2; std::filesystem::exists(aside, error); ++number) {
    aside = Format("{0}.damaged{1}", path.string(), number);
  }
  std::filesystem::rename(path, aside, error);
  if (error) LogError(Format("cannot move {0} aside: {1}", path.string(), error.message()));
}

}  // namespace

void Datacenter::RetrieveGlobal() {
  ClearAll();
  LogInfo("load global config");
  LoadDataCfg();
  RetrievePassed();
  LoadFix();
  LoadCustomHero();
  ReloadAllStorys();
  ReloadAllSaves();
  LoadPersonalInfo();
  ReLoadPatch();
}

// A readable file ends the method early. After an empty read the packaged text is installed for
// later starts, while a damaged file stays where it is; in both cases this run uses the packaged
// values.
void Datacenter::LoadDataCfg() {
  const Path path = GameDB::GetGameCfgPath();
  try {
    if (const std::string text = GameDB::ReadDB(path, /*compressed=*/true); !text.empty()) {
      cfg = FromJson<DataCfg>(text);
      return;
    }
    const std::optional<std::string> packaged = ReadResource("database/gamecfg");
    if (packaged && !GameDB::WriteTextFile(path, *packaged)) LogWarning("the tuning file is not installed");
  } catch (const std::runtime_error& error) {
    WarnDamaged(path, error);
  }
  cfg = LoadPackagedTuning();
}

void Datacenter::RetrievePassed() {
  const Path path = GameDB::GetInfoPath();
  const std::string text = GameDB::ReadDB(path, /*compressed=*/false);
  if (text.empty()) return Log::Run(path.string() + " not exist");  // as on every first start
  try {
    const PassedStories info = FromJson<PassedStories>(text);
    // A file without a list leaves StoryPassedList as it was.
    if (!info.passed) return LogWarning("passed is null");
    StoryPassedList = *info.passed;
  } catch (const JsonError& error) {
    LogWarning("infojson is null");
    WarnDamaged(path, error);
  }
}

void Datacenter::LoadFix() {
  // Reads the file anew on each call, so the second call sees what InitSysDB has installed. That
  // call is outside the try block, and its failure goes to the caller.
  const auto read_installed = [] { return ReadGlobalTables(GameDB::ReadDB(GameDB::GetSys(), /*compressed=*/true)); };
  try {
    fix = read_installed();
  } catch (const std::runtime_error& error) {
    WarnDamaged(GameDB::GetSys(), error);
    if (!InitSysDB()) throw std::runtime_error("cannot install " + GameDB::GetSys().string());
    fix = read_installed();
  }
  map0 = LoadDefaultMaps();
}

void Datacenter::LoadCustomHero() {
  const Path path = GameDB::GetCustomHeroPath();
  try {
    const std::string text = GameDB::ReadDB(path, /*compressed=*/true);
    // The text "null" stands for no officers, while an empty read leaves m_customHeros untouched.
    if (!text.empty()) m_customHeros = text == "null" ? DataCustomHeros() : FromJson<DataCustomHeros>(text);
  } catch (const std::runtime_error& error) {
    WarnDamaged(path, error);
    // SaveCustomHero writes to this same path, so a damaged file left here would be overwritten by
    // the next save of the officers.
    MoveAside(path);
  }
}

void Datacenter::ReloadAllStorys() {
  // Both maps are cleared together, since an old path without its story would look like a rival to
  // LoadStory.
  m_storylist.clear();
  story_files_.clear();
  ClearAll();
  for (const Path& path : GameDB::GetFullPathOfStroys()) {
    LogInfo("load story:" + path.string());
    LoadStory(path);
  }
}

void Datacenter::LoadStory(const Path& path) {
  std::unique_ptr<DataStory> story;
  try {
    story = GameDB::ReadStory(path);
  } catch (const std::runtime_error& error) {
    return WarnStorySkipped(path, error.what());
  }
  // Of two files with one id, the one that is named after it wins; otherwise the first.
  const int sid = story->sid;
  // With sid 7 found first in another file and then at GetStoryPath(7), the second replaces the
  // first. In the opposite order the later file is skipped, so the result is the same.
  if (const auto rival = story_files_.find(sid); rival != story_files_.end()) {
    const bool wins = path == GameDB::GetStoryPath(sid);
    WarnStorySkipped(wins ? rival->second : path, Format("story id {0} is taken", sid));
    if (!wins) return;
  }
  m_storylist[sid] = std::move(story);
  story_files_[sid] = path;
}

void Datacenter::ReloadAllSaves() {
  for (int slot = 1; slot <= SysConfig::SAVE_SLOT_NUM; ++slot) LoadSave(slot);
}

void Datacenter::LoadSave(int slot) {
  std::unique_ptr<DataStory>& save = m_saves[slot - 1];
  // Emptied first, so that a slot whose file is gone or unreadable ends up null instead of showing
  // the earlier save.
  save.reset();
  if (!GameDB::SaveExist(slot)) return;
  try {
    save = GameDB::ReadSave(slot);
    LogInfo(Format("load save:{0}", slot));
  } catch (const std::runtime_error& error) {
    LogWarning(Format("save {0} exception with:{1}", slot, error.what()));
  }
}

void Datacenter::LoadPersonalInfo() {
  LogErrorsOf("loading the biographies",
              [&] { m_personalinfo = DecodeRecord<Personal>(ReadResource("database/personal").value_or("")); });
}

void Datacenter::ReLoadPatch() {
  LogInfo("reload patch");
  // Without a patch the record becomes empty, which also removes what an earlier patch had
  // brought.
  patch = GameDB::GetPatch().value_or(DataPatch());
}

void Datacenter::loadPlayerHeros() { m_playerheros = GameDB::GetPlayerHero().value_or(DataPlayerHero()); }

void Datacenter::LoadGameTips() {
  LogErrorsOf("loading the tips", [&] {
    using Tips = OrderedMap<std::string, std::vector<std::string>>;
    // The lists are moved out of the parsed table, which lasts only as long as this loop.
    for (auto& [domain, tips] : FromJson<Tips>(ReadResource("database/tips").value_or(""))) {
      m_gametips[domain] = std::move(tips);
    }
  });
}

}  // namespace quorvel
