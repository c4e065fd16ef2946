#pragma once

#include <memory>
#include <string_view>

#include "core/records/story.h"
#include "core/records/tuning.h"

// Plays stories without the central store or a data folder, as the server and the tests of the rules do.
namespace quorvel {

// What all stories share.
struct GameTables {
  std::shared_ptr<const DataFix> fix = std::make_shared<DataFix>();
  std::shared_ptr<DataMap> map0;  // the maps of every story that has none of its own
  DataCfg cfg;
};

// These throw for data that is missing or damaged.
std::shared_ptr<const DataFix> ReadGlobalTables(std::string_view json);
std::shared_ptr<DataMap> LoadDefaultMaps();
DataCfg LoadPackagedTuning();
GameTables LoadPackagedTables();
std::unique_ptr<DataStory> LoadPackagedStory(int sid);

// A deep copy of the stored fields.
std::unique_ptr<DataStory> CloneStory(const DataStory& story);

// A private copy to adapt before it is activated, with its maps and summaries but no links between records. Null,
// with the reason logged, for a story that cannot be played.
std::shared_ptr<DataStory> CopyForPlay(const DataStory& source, const GameTables& tables);

// Links the story, decodes its maps, updates its summaries and gives it a host that runs no scripts. False, with the
// reason logged, for a story that cannot be played.
[[nodiscard]] bool ActivateStory(DataStory& story, const GameTables& tables, bool isNew);

}  // namespace quorvel
