#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/hero.h"
#include "core/records/record_table.h"
#include "engine/base/ordered_map.h"

namespace quorvel {

// The officers made in the officer editor. `byear` holds an age, `ayear` the years until he appears.
struct DataCustomHeros {
  RecordTable<DataHero> heros;
  QUORVEL_STORED_FIELDS(DataCustomHeros, STORED(heros));
};

// The officers that other players made, from the server.
struct DataPlayerHero {
  int dbversion = 0;
  int version = 0;
  int64_t time = 0;
  std::string app;
  RecordTable<DataHero> heros;
  QUORVEL_STORED_FIELDS(DataPlayerHero, STORED(dbversion), STORED(version), STORED(time), STORED_OR_NULL(app),
                        STORED_OR_NULL(heros));
};

// A set of portraits.
struct DataResPack {
  int rid = 0;
  std::string app;
  int dbversion = 0;
  std::string title;
  int ver = 0;
  std::string author;
  OrderedMap<int, std::string> faces;  // portrait number to a PNG data URI
  QUORVEL_STORED_FIELDS(DataResPack, STORED(rid), STORED_OR_NULL(app), STORED(dbversion), STORED_OR_NULL(title),
                        STORED(ver), STORED_OR_NULL(author), STORED_OR_NULL(faces));
};

// The packaged biographies, by officer id.
struct Personal {
  OrderedMap<int, Names> legends;
  QUORVEL_STORED_FIELDS(Personal, STORED_OR_NULL(legends));
};

// The "info" file: the ids of the stories won.
struct PassedStories {
  std::optional<std::vector<int>> passed;
  QUORVEL_STORED_FIELDS(PassedStories, STORED(passed));
};

// The developer's "debugcfg.json".
struct DebugCfg {
  std::string debug_server;
  QUORVEL_STORED_FIELDS(DebugCfg, STORED_OR_NULL(debug_server));
};

}  // namespace quorvel
