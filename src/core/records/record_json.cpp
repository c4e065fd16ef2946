/*
 * Compiles ToJson and ReadJson once for each record type listed here, so that sources including
 * only record_json.h can link against them. FromJson needs no entry, since its body is in that
 * header and calls ReadJson.
 */
#include "core/records/record_json.h"

#include "core/records/file_records.h"
#include "core/records/server_records.h"
#include "core/records/story.h"
#include "core/records/tuning.h"
#include "core/records/typed_json.h"

namespace quorvel {

// The last line has no semicolon; each use supplies it.
#define QUORVEL_COMPILE_JSON(Record)          \
  template std::string ToJson(const Record&); \
  template void ReadJson(std::string_view, Record&)  // NOLINT(bugprone-macro-parentheses): a type

// A record missing from this list still compiles where only the declarations are seen, but fails
// at link time.
QUORVEL_COMPILE_JSON(DataStory);
QUORVEL_COMPILE_JSON(DataHero);
QUORVEL_COMPILE_JSON(DataMap);
QUORVEL_COMPILE_JSON(DataFix);
QUORVEL_COMPILE_JSON(DataCfg);
QUORVEL_COMPILE_JSON(DataPatch);
QUORVEL_COMPILE_JSON(DataCustomHeros);
QUORVEL_COMPILE_JSON(DataPlayerHero);
QUORVEL_COMPILE_JSON(DataResPack);
QUORVEL_COMPILE_JSON(Personal);
QUORVEL_COMPILE_JSON(PassedStories);
QUORVEL_COMPILE_JSON(DebugCfg);
QUORVEL_COMPILE_JSON(KARVResponse);
QUORVEL_COMPILE_JSON(ServerCfg);
QUORVEL_COMPILE_JSON(ServerMultiplay);
QUORVEL_COMPILE_JSON(MetaDataStory);
QUORVEL_COMPILE_JSON(RspFetchStoryJson);
QUORVEL_COMPILE_JSON(ServerResponesStoryList);

}  // namespace quorvel
