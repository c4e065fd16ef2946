/*
 * Compiles the content folder into the data files of the game. Sources that others refer to are
 * read once and handed on: cities and houses go into the roster, the roster into the treasures,
 * and all but the houses into the building of each story. The order of the reads follows from
 * that.
 */
#include "world/world.h"

#include "core/storage/encoding.h"
#include "core/storage/install.h"
#include "engine/base/format.h"
#include "world/battle_maps.h"
#include "world/campaign_map.h"
#include "world/story_builder.h"
#include "world/tables.h"

namespace quorvel::world {
namespace {

constexpr int kDownloadableStory = 101;

DataMap CompileMaps(const Path& folder, const Cities& cities) {
  DataMap maps;
  maps.version = 1;
  maps.l1map = CompileCampaignMap(folder / "china.txt", cities);
  for (const City& city : cities.all()) {
    // Keyed by the city's id, so a battle map is found through its city.
    maps.l2maps[city.record.id] = CompileBattleMap(folder / "battles" / BattleMapFile(city), city, cities);
  }
  return maps;
}

}  // namespace

void CompileWorld(const Path& content, const Path& resources) {
  const Path database = resources / "database";
  const TextTable texts(content / "texts");
  const TextTable descriptions(content / "descriptions");
  const Cities cities(content / "cities.csv", texts);
  const Houses houses = ReadHouses(content / "houses.csv");
  const DataFix tables = CompileTables(content / "tables", descriptions, houses);
  const Roster roster(content, cities, houses);
  const auto treasures = ReadTreasures(content / "treasures.csv", roster, descriptions);

  // The shared sources have been read by now, so an error in them stops the run before anything is
  // written. Maps, biographies and stories are compiled between the writes, and an error there
  // leaves the earlier products in place.
  WriteProduct(database / "nuqsys.dat", EncodeRecord(tables));
  WriteProduct(database / "gamecfg.dat", EncodeRecord(CompileTuning(content / "tables/ai_weights.csv")));
  WriteProduct(database / "map0.json", ToJson(CompileMaps(content / "maps", cities)));
  WriteProduct(database / "personal.dat", EncodeRecord(CompileBiographies(content / "biographies.txt", roster)));
  const auto compile_story = [&](int sid, const Path& folder) {
    // The source name is padded but the product name is not: story 1 comes from 01.txt and becomes
    // story_1.dat.
    const auto source = ReadStorySource(content / Format("stories/{0:D2}.txt", sid), cities, houses, roster);
    const auto story = BuildStory(sid, source, {cities, roster, treasures, texts});
    WriteProduct(folder / Format("story_{0}.dat", sid), EncodeRecord(*story));
  };
  for (int sid = 1; sid <= kBuiltInStories; ++sid) compile_story(sid, database);
  // Built the same way, but written to the server's folder instead of the database.
  compile_story(kDownloadableStory, resources / "server/stories");
}

}  // namespace quorvel::world
