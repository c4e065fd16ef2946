/*
 * Reads the tables that stories share and turns a stored story into one that can be played.
 * CopyForPlay makes a checked private copy that the menus can show, and ActivateStory links it for
 * play. A StoryFault raised on the way is logged here and becomes null or false, while errors from
 * reading packaged data pass through to the caller.
 */
#include "core/store/game_tables.h"

#include "core/records/story_host.h"
#include "core/storage/encoding.h"
#include "core/store/map_decoding.h"
#include "core/store/story_checks.h"
#include "core/store/story_linking.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/resources.h"

namespace quorvel {
namespace {

std::string Packaged(const std::string& name) {
  std::optional<std::string> text = ReadResource(name);
  if (!text) throw std::runtime_error(name + " is not packaged");
  return std::move(*text);
}

void LogRefusal(const DataStory& story, const StoryFault& fault) {
  LogError(Format("story {0} refused: {1}", story.sid, fault.what()));
}

}  // namespace

std::shared_ptr<const DataFix> ReadGlobalTables(std::string_view json) {
  auto fix = std::make_shared<DataFix>();
  ReadJson(json, *fix);
  // Linking happens while the tables can still be changed; callers get them as const.
  LinkFormats(fix->formats, *fix);
  return fix;
}

std::shared_ptr<DataMap> LoadDefaultMaps() {
  auto maps = std::make_shared<DataMap>(FromJson<DataMap>(Packaged("database/map0")));
  // Decoded once here, so the stories that share these maps find their tiles ready.
  DecodeMaps(*maps);
  return maps;
}

DataCfg LoadPackagedTuning() { return DecodeRecord<DataCfg>(Packaged("database/gamecfg")); }

GameTables LoadPackagedTables() {
  return {ReadGlobalTables(decode(Packaged("database/nuqsys"))), LoadDefaultMaps(), LoadPackagedTuning()};
}

std::unique_ptr<DataStory> LoadPackagedStory(int sid) {
  auto story = std::make_unique<DataStory>();
  ReadJson(decode(Packaged(Format("database/story_{0}", sid))), *story);
  return story;
}

std::unique_ptr<DataStory> CloneStory(const DataStory& story) {
  auto copy = std::make_unique<DataStory>();
  // The round trip through JSON gives the copy its own records, so playing it cannot alter the
  // installed story or the save.
  ReadJson(ToJson(story), *copy);
  return copy;
}

std::shared_ptr<DataStory> CopyForPlay(const DataStory& source, const GameTables& tables) {
  std::shared_ptr<DataStory> story = CloneStory(source);
  // Has to be set before LinkFormats below, which reads the tables through the story.
  story->fix = tables.fix;
  // Checked already here, because the menus show the lords and the map before the story is activated.
  try {
    CheckReferences(*story);
    if (story->info.enableCustomFormat) LinkFormats(story->Formats(), *story->fix);
    linkMap(*story, tables.map0);
  } catch (const StoryFault& fault) {
    LogRefusal(*story, fault);
    return nullptr;
  }
  story->LinkSelf();
  story->RetrieveMeta();
  return story;
}

bool ActivateStory(DataStory& story, const GameTables& tables, bool isNew) {
  // Set here as well, so that a story which did not come from CopyForPlay can be activated.
  story.fix = tables.fix;
  try {
    linkStory(story, isNew);
    // After CopyForPlay this repeats little work: maps that have tiles are not decoded again, and
    // cities that were given a plain map keep it.
    linkMap(story, tables.map0);
  } catch (const StoryFault& fault) {
    LogRefusal(story, fault);
    return false;
  }
  if (story.MetaGroups.empty()) story.RetrieveMeta();
  story.UpdateMetaGroup();
  story.m_scriptContent = std::make_unique<StoryHost>();
  return true;
}

}  // namespace quorvel
