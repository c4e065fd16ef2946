#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/city.h"
#include "core/records/group.h"
#include "core/records/hero.h"
#include "core/records/item.h"
#include "core/records/map.h"
#include "core/records/record_table.h"
#include "core/records/reference_tables.h"
#include "core/records/resource.h"

namespace quorvel {

struct DataBattle;
class StoryHost;

QUORVEL_NAMED_ENUM(StoryDifficult, EASY = 1, NORMAL = 2, HARD = 3);
QUORVEL_NAMED_ENUM(SEASON, SPRING = 0, SUMMER = 1, AUTURM = 2, WINTER = 3);

SEASON SeasonOfMonth(int month);
constexpr bool OpensSeason(int month) { return month % 3 == 1; }

// The story's header.
struct StoryInfo {
  std::string title;
  int year = 0;
  int month = 0;
  std::string content;
  std::string masterlist;
  bool custory = false;  // downloaded, not built in
  int dbversion = 0;
  int reqminver = 0;
  int version = 0;
  std::vector<int> patchlist;
  bool enableCustomGuanzhi = false;
  bool enableCustomFormat = false;
  QUORVEL_STORED_FIELDS(StoryInfo, STORED_OR_NULL(title), STORED(year), STORED(month), STORED_OR_NULL(content),
                        STORED_OR_NULL(masterlist), STORED(custory), STORED(dbversion), STORED(reqminver),
                        STORED(version), STORED_OR_NULL(patchlist), STORED(enableCustomGuanzhi),
                        STORED(enableCustomFormat));
};

// The options of one game.
struct StoryConfig {
  bool life_dead = true;
  bool battle_dead = true;
  bool family_rel = true;
  bool like_rel = true;
  bool cuheroen = false;  // custom officers take part
  StoryDifficult difficult = StoryDifficult::NORMAL;
  bool zoc = false;
  bool grow = true;
  bool guanzhi = true;
  QUORVEL_STORED_FIELDS(StoryConfig, STORED(life_dead), STORED(battle_dead), STORED(family_rel), STORED(like_rel),
                        STORED(cuheroen), STORED(difficult), STORED(zoc), STORED(grow), STORED(guanzhi));

  // The custom faction, as the menus describe it before a new game.
  bool m_cusgroup_enable = false;
  int m_masterid = 0;
  int m_start_city = 0;
  std::vector<int> m_cusheroid;
  uint32_t m_custgroup_color = 0;

  // Back to the defaults; the colour stays.
  void Reset();
};

// How far the game has come.
struct DataPlayer {
  int groupid = 0;  // the faction in turn when the game was saved
  int year = 0;
  int month = 0;
  int cmdnum = 0;
  std::vector<int> playerque;  // the human factions still to play this month
  std::string datetime;        // see save_time.h
  StoryConfig storycfg;
  QUORVEL_STORED_FIELDS(DataPlayer, STORED(groupid), STORED(year), STORED(month), STORED(cmdnum),
                        STORED_OR_NULL(playerque), STORED_OR_NULL(datetime), STORED(storycfg));
};

// One scenario or save. A story in play is a world of its own: its records, their lookups and the calendar are all
// reached through it, so a process can play many at once. Its records point at it, so it never moves.
struct DataStory {
  using ItemFilter = std::function<bool(int item_id, const DataItem&)>;

  DataStory();
  DataStory(const DataStory&) = delete;
  DataStory& operator=(const DataStory&) = delete;
  ~DataStory();

  int sid = 0;
  StoryInfo info;
  std::shared_ptr<DataMap> map;  // null: the default maps, which stories in play then share
  DataPlayer player;
  RecordTable<DataGroup> groups;
  RecordTable<DataRelation> relations;
  RecordTable<DataCity> cities;
  RecordTable<DataHero> heros;
  RecordTable<DataItem> items;
  RecordTable<DataRes> res;
  std::optional<DataFix> patch;  // the story's own tables
  std::vector<std::string> updatelog;
  std::string storearea;  // the scripts' storage, as JSON text
  QUORVEL_STORED_FIELDS(DataStory, STORED(sid), STORED(info), STORED(map), STORED(player), STORED(groups),
                        STORED(relations), STORED(cities), STORED(heros), STORED(items), STORED_OR_NULL(res),
                        STORED(patch), STORED(updatelog), STORED_OR_NULL(storearea));

  // The game in play.
  std::shared_ptr<const DataFix> fix;  // the global tables; empty ones until it is selected
  DataGroup* curGroup = nullptr;       // whose turn it is
  RecordTable<MetaGroup> MetaGroups;
  std::shared_ptr<DataBattle> m_battle;        // the current war
  std::unique_ptr<StoryHost> m_scriptContent;  // present in every activated story; last, so that it goes first

  // Joins every record to this story and lets it parse its own texts.
  void LinkSelf();
  // Add a record under its own id and join it to the story.
  DataHero& AddHero(DataHero hero);
  DataCity& AddCity(DataCity city);
  DataGroup& AddGroup(DataGroup group);
  DataItem& AddItem(DataItem item);
  DataRelation& AddRelation(DataRelation relation) { return relations.Add(relation.Idx(), relation); }

  std::string GetTitleWithVersion() const;

  // Lookups by id give null for an unknown one; GetCity and GetItem also log an error.
  DataGroup* GetGroup(int id) const { return groups.Find(id); }
  DataHero* GetHero(int id) const { return heros.Find(id); }
  DataCity* GetCity(int id) const;
  DataItem* GetItem(int id) const;
  DataRelation* GetRelation(int a, int b) const { return relations.Find(DataRelation::GetCodedIdx(a, b)); }
  DataHero* GetMasterByGroup(int groupid) const;
  // NONE accepts any type.
  const DataRes* GetRes(int id, ResType type = ResType::NONE) const;
  const DataRes* getScript(std::string_view filename) const;

  // New lists, in table order.
  std::vector<DataGroup*> Groups() const { return groups.All(); }
  std::vector<DataCity*> GetCitys(const CityFilter& filter = {}) const;
  std::vector<DataHero*> GetHeroByFilter(const HeroFilter& filter = {}) const;
  std::vector<DataGroup*> GetGroupByFilter(const GroupFilter& filter = {}) const;
  std::vector<int> GetItems(const ItemFilter& filter = {}) const;
  std::vector<DataCity*> GetCitiesByGroup(int groupid) const;
  std::vector<DataHero*> GetHerosByGroup(int groupid) const;  // whatever their state
  std::vector<DataCity*> GetEmptyCity() const;                // works before linking too
  int GetShibingByGroup(int groupid) const;                   // with the reserves
  int GetRenkouByGroup(int groupid) const;
  int GetJunshiByGroup(int groupid) const;

  // From the story's own tables where its header enables them, else from the global ones.
  const RecordTable<GuanzhiInfo>& Guanzhis() const;
  const RecordTable<FormatInfo>& Formats() const;
  const std::vector<int>& GetGuanzhiList() const { return Guanzhis().Ids(); }
  const GuanzhiInfo* GetGuanzhiInfo(int id) const { return Guanzhis().Find(id); }
  const FormatInfo* GetZhenxingInfo(int id) const { return Formats().Find(id); }

  int Year() const { return player.year; }
  int Month() const { return player.month; }
  SEASON Season() const { return SeasonOfMonth(Month()); }
  int MonthGone() const { return (Year() - info.year) * 12 + Month() - info.month; }
  int GetHeroAge(const DataHero& hero) const { return Year() - hero.byear; }
  StoryConfig& Config() { return player.storycfg; }
  const StoryConfig& Config() const { return player.storycfg; }

  // The commands left to the faction in turn; the setter clamps them to its budget.
  int CmdNum() const { return curGroup ? curGroup->m_cmdnum : 0; }
  void SetCmdNum(int value);

  // The summaries: one for a faction, a new one for every faction, and the present ones brought up to date.
  MetaGroup GenMataGroup(const DataGroup& group) const;
  void RetrieveMeta();
  void UpdateMetaGroup();
};

}  // namespace quorvel
