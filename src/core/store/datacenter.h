#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/file_records.h"
#include "core/records/story.h"
#include "core/records/story_host.h"
#include "core/storage/game_db.h"
#include "core/store/game_tables.h"

namespace quorvel {

// The central store: everything loaded from the data folder and the package, and the game in play. Installed stories
// and saves are never played; `CurStory` is a private copy, and holds the lookups and the state of that game.
class Datacenter : public GameTables {
 public:
  static constexpr int StoryEnableNumDefault = 4;
  static constexpr int kFirstCustomHeroId = 2000;

  // Makes the host of each activated story. Without one, stories run no scripts.
  static inline std::function<std::unique_ptr<StoryHost>()> CreateContent;

  // Creates the store, once, with the tips, the portrait packs and the player-made officers.
  static void Initialize();
  static bool Initialized();
  static Datacenter& Instance();
  static void Shutdown();

  std::vector<int> StoryPassedList;                                          // in the order won
  std::array<std::unique_ptr<DataStory>, SysConfig::SAVE_SLOT_NUM> m_saves;  // slot n at n - 1; null when empty
  std::map<int, std::unique_ptr<DataStory>> m_storylist;                     // by sid
  DataCustomHeros m_customHeros;
  DataPlayerHero m_playerheros;
  DataPatch patch;
  Personal m_personalinfo;
  std::map<std::string, std::vector<std::string>> m_gametips;
  std::vector<DataResPack> m_respack_list;
  int NewGameStoryId = 0;  // the story chosen in the menus; 0 for none or a loaded game
  std::shared_ptr<DataStory> CurStory;

  // Drops the game in play and loads everything else. A damaged file of the data folder is logged and passed over;
  // throws when the global tables, the tuning values or the default maps are not to be had at all.
  void RetrieveGlobal();
  // Also drops the game in play.
  void ReloadAllStorys();
  void ReloadAllSaves();
  void ReLoadPatch();
  void loadPlayerHeros();
  void UnloadStory(int sid);
  // Deletes the file that the story was loaded from, and unloads it.
  bool DeleteStory(int sid);

  // Makes `CurStory` a copy of installed story `id` (bNew) or of save slot `id`. False, with `CurStory` null, when
  // there is none or it cannot be played.
  bool SelectStory(int id, bool bNew);
  // Links `CurStory` and runs its main script. False when it cannot be played.
  bool ActiveStory(bool bNew);
  void ClearAll() { CurStory.reset(); }
  // False when the slot could not be written; it then keeps what it had.
  [[nodiscard]] bool Save(int slotid);

  void SetPassed(int sid);
  int GetUnlockedNum() const { return static_cast<int>(StoryPassedList.size()) * 2 + StoryEnableNumDefault; }

  [[nodiscard]] bool SaveCustomHero() const;
  int GenNewHeroID() const;

  const DataRes* GetResByFilenameFromPatch(std::string_view filename) const;
  // The portraits that the first pack offers.
  std::vector<int> GetFaceIDList() const;
  // The biography in the current language, else in Chinese.
  std::string GetPersonal(const DataHero& hero) const;
  std::string GetPersonalByLang(const DataHero& hero, std::string_view key) const;
  // `domain` is "l1", "l2" or "pk". Empty when it has no tips.
  std::string GetARandomGametips(const std::string& domain) const;

  // Whoever keeps pictures or sounds made from the store drops them when this number changes.
  static int CacheEpoch() { return cache_epoch_; }
  static void ClearFaceCache() { ++cache_epoch_; }

 private:
  void LoadGameTips();
  void LoadDataCfg();
  void RetrievePassed();
  void LoadFix();
  void LoadCustomHero();
  void LoadStory(const Path& path);
  void LoadSave(int slot);
  void LoadPersonalInfo();

  static inline int cache_epoch_ = 0;
  std::map<int, Path> story_files_;
};

// The game in play; there must be one.
inline DataStory& CurrentStory() { return *Datacenter::Instance().CurStory; }

}  // namespace quorvel
