/*
 * Owns the one store object and carries a game through it. SelectStory copies an installed story
 * or a save into CurStory, ActiveStory links that copy and gives it its script host, and Save
 * writes it out and reads the slot back. Initialize has to run before Instance, which throws while
 * there is no store. Selecting and activating both raise the cache epoch, so pictures kept from
 * the previous game are dropped.
 */
#include "core/store/datacenter.h"

#include <algorithm>

#include "core/records/data_helper.h"
#include "core/records/record_json.h"
#include "core/records/save_time.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/wall_clock.h"

namespace quorvel {
namespace {

std::unique_ptr<Datacenter> m_instance;

bool IsSlot(int slot) { return slot >= 1 && slot <= SysConfig::SAVE_SLOT_NUM; }

}  // namespace

void Datacenter::Initialize() {
  if (m_instance) return;
  m_instance = std::make_unique<Datacenter>();
  m_instance->LoadGameTips();
  ClearFaceCache();
  m_instance->m_respack_list = GameDB::getExistResPackList();
  m_instance->loadPlayerHeros();
}

bool Datacenter::Initialized() { return m_instance != nullptr; }

Datacenter& Datacenter::Instance() {
  if (!m_instance) throw std::logic_error("the central store has not been created");
  return *m_instance;
}

void Datacenter::Shutdown() {
  // The story's host may still look for the store while it goes.
  if (m_instance) m_instance->ClearAll();
  m_instance.reset();
  ClearFaceCache();
}

void Datacenter::UnloadStory(int sid) {
  m_storylist.erase(sid);
  story_files_.erase(sid);
}

bool Datacenter::DeleteStory(int sid) {
  // The entry goes only after the file is deleted, so a failed deletion leaves the story listed
  // and playable.
  const auto file = story_files_.find(sid);
  if (file == story_files_.end() || !GameDB::DeleteFile(file->second)) return false;
  UnloadStory(sid);
  return true;
}

bool Datacenter::SelectStory(int id, bool bNew) {
  // Dropping the old game first means that a failed selection leaves CurStory null instead of the
  // previous game.
  ClearAll();
  ClearFaceCache();
  const DataStory* source = nullptr;
  if (bNew && m_storylist.contains(id)) source = m_storylist.at(id).get();
  // The range check has to come before the indexing. Slot 3 is read from m_saves[2], and an empty
  // slot is null and ends in the error below.
  if (!bNew && IsSlot(id)) source = m_saves[id - 1].get();
  if (!source) {
    LogError(Format("no such {0}:{1}", bNew ? "story" : "save", id));
    return false;
  }
  CurStory = CopyForPlay(*source, *this);
  return CurStory != nullptr;
}

bool Datacenter::ActiveStory(bool bNew) {
  ClearFaceCache();
  if (!CurStory || !ActivateStory(*CurStory, *this, bNew)) return false;
  LogInfo("init script content");
  // ActivateStory has already attached a plain StoryHost, so Init has a host to run on even when
  // CreateContent is not set.
  if (CreateContent) CurStory->m_scriptContent = CreateContent();
  CurStory->m_scriptContent->Init(*CurStory);
  return true;
}

bool Datacenter::Save(int slotid) {
  if (!CurStory || !IsSlot(slotid)) {
    LogError(Format("nothing to save in slotid:{0}", slotid));
    return false;
  }
  // The time, the command count and the script state must be in the story before WriteSave stores
  // it.
  CurStory->player.datetime = WriteSaveTime(WallClockNow());
  if (CurStory->curGroup) CurStory->player.cmdnum = CurStory->curGroup->m_cmdnum;
  if (CurStory->m_scriptContent) CurStory->m_scriptContent->Save();
  if (!GameDB::WriteSave(*CurStory, slotid)) return false;
  // Reading the file back gives the slot an object separate from the game in play. LoadSave leaves
  // null when the new file cannot be read, and that counts as a failed save.
  LoadSave(slotid);
  if (!m_saves[slotid - 1]) return false;
  LogInfo(Format("save slotid:{0} completed", slotid));
  return true;
}

void Datacenter::SetPassed(int sid) {
  // A repeated victory must not be added again, since each entry unlocks two more stories: three
  // entries give 3 * 2 + 4 = 10.
  if (std::ranges::count(StoryPassedList, sid) > 0) return;
  StoryPassedList.push_back(sid);
  if (!GameDB::WriteDB(GameDB::GetInfoPath(), ToJson(PassedStories{StoryPassedList}))) {
    LogError(Format("the victory in story {0} is not stored", sid));
  }
}

bool Datacenter::SaveCustomHero() const { return GameDB::WriteDB(GameDB::GetCustomHeroPath(), ToJson(m_customHeros)); }

int Datacenter::GenNewHeroID() const {
  // Takes the lowest free id, so a gap is filled first: with 2000, 2001 and 2003 in use the result
  // is 2002.
  int id = kFirstCustomHeroId;
  while (m_customHeros.heros.Contains(id)) ++id;
  return id;
}

const DataRes* Datacenter::GetResByFilenameFromPatch(std::string_view filename) const {
  const auto found = std::ranges::find(patch.res, filename, &DataRes::filename);
  return found == patch.res.end() ? nullptr : *found;
}

std::vector<int> Datacenter::GetFaceIDList() const {
  return m_respack_list.empty() ? std::vector<int>() : m_respack_list.front().faces.Keys();
}

std::string Datacenter::GetPersonal(const DataHero& hero) const {
  // Language takes precedence over source: a packaged text in the current language is preferred to
  // the officer's own text in Chinese.
  for (const char* key : {CurrentLangKey(), LANGUAGE::CN, DataNamesKey::ZH}) {
    if (std::string text = GetPersonalByLang(hero, key); !text.empty()) return text;
  }
  return "";
}

std::string Datacenter::GetPersonalByLang(const DataHero& hero, std::string_view key) const {
  if (const std::string* own = hero.legends.Find(key); own && !own->empty()) return *own;
  const Names* packaged = m_personalinfo.legends.Find(hero.id);
  const std::string* text = packaged ? packaged->Find(key) : nullptr;
  return text ? *text : "";
}

std::string Datacenter::GetARandomGametips(const std::string& domain) const {
  const auto tips = m_gametips.find(domain);
  if (tips == m_gametips.end() || tips->second.empty()) return "";
  return LANG::phrase(DataHelper::randomOneInList(tips->second));
}

}  // namespace quorvel
