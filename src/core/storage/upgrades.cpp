/*
 * Brings stored stories and saves up to the newer layout before they are loaded. Each file is
 * decoded to JSON, `UpdateDBVersion_names` and `UpdateGroupColor` change it in place, and it is
 * written back only if one of them reports a change. A second run over the same file finds nothing
 * left to do.
 */
#include "core/storage/upgrades.h"

#include <nlohmann/json.hpp>

#include "core/storage/encoding.h"
#include "core/storage/game_db.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/wall_clock.h"

namespace quorvel {
namespace {

Json* ObjectMember(Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_object() ? &*found : nullptr;
}

std::string TakeText(Json& object, const char* key) {
  // Copied, because the next line destroys the member. A missing key becomes null through `[]` and
  // gives an empty text; a number such as 12 gives "12".
  const Json value = object[key];
  object.erase(key);
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : WriteJson(value);
}

Json InChinese(const std::string& text) { return Json::object({{DataNamesKey::ZH, text}}); }

bool UpgradeItem(Json& item) {
  constexpr std::string_view kNothing = "無";
  const bool old_name = item.contains("name") && !item.contains("names");
  if (old_name) item["names"] = InChinese(TakeText(item, "name"));
  const bool old_texts = item.contains("addon") && item.contains("att") && !item.contains("contents");
  if (old_texts) {
    const std::string att = TakeText(item, "att");
    const std::string addon = TakeText(item, "addon");
    // An `att` of "A" and an `addon` of 無 give "A" and a line break; 無 and "B" give "B" alone.
    item["contents"] = InChinese((att == kNothing ? "" : att + "\n") + (addon == kNothing ? "" : addon));
  }
  return old_name || old_texts;
}

void UpgradeFile(const Path& path, bool is_save, std::string_view exver) {
  LogInfo("check update item file=" + path.string());
  Json story;
  try {
    story = ParseJson(GameDB::ReadDB(path, /*compressed=*/true));
  } catch (const std::runtime_error&) {
    // A file that can't be read or parsed stays as it is, and the pass goes on with the next.
    return;
  }
  // Kept in two variables so that both upgrades run; joined by `||`, the second would be skipped
  // once the first had changed something.
  const bool names = UpdateDBVersion_names(story);
  const bool colors = UpdateGroupColor(story, exver);
  if (!names && !colors) return;
  if (is_save) LogWarning(Format("update type1:{0}, type2:{1}", names, colors));
  if (!ReplaceFile(path, encode(WriteJson(story)))) throw std::runtime_error("cannot upgrade " + path.string());
}

}  // namespace

void UpdateStorySaveBeforeLoad(std::string_view exver) {
  for (const Path& path : GameDB::GetFullPathOfStroys()) UpgradeFile(path, /*is_save=*/false, exver);
  for (int slot = 1; slot <= SysConfig::SAVE_SLOT_NUM; ++slot) {
    if (GameDB::SaveExist(slot)) UpgradeFile(GameDB::GetSavePath(slot), /*is_save=*/true, exver);
  }
}

bool UpdateDBVersion_names(Json& story) {
  Json* items = ObjectMember(story, "items");
  if (!ObjectMember(story, "info") || !items) return false;
  bool changed = false;
  for (Json& item : *items) changed |= UpgradeItem(item);
  return changed;
}

bool UpdateGroupColor(Json& story, std::string_view exver) {
  Json* groups = ObjectMember(story, "groups");
  if (!groups) return false;
  std::vector<std::string> notes;
  for (Json& group : *groups) {
    const auto color = group.find("color");
    if (color == group.end() || !color->is_number_unsigned()) continue;
    const auto stored = color->get<std::uint64_t>();
    // Keeps the low 32 bits: 4294967297 becomes 1, while a colour that already fits comes out
    // equal and is passed over.
    const auto repaired = static_cast<std::uint32_t>(stored);
    if (repaired == stored) continue;
    *color = repaired;
    notes.push_back(Format("fix group:{0},color from:{1} to {2}", WriteJson(group.value("id", Json())),
                           std::to_string(stored), repaired));
  }
  // Afterwards, because a new member of the story would move the factions.
  for (const std::string& note : notes) WriteUpdateLog(story, exver, note);
  return !notes.empty();
}

void WriteUpdateLog(Json& story, std::string_view exver, std::string_view note) {
  const std::tm today = ToLocalTime(WallClockNow());
  Json& notes = story["updatelog"];
  // Covers a missing member, which `[]` has just made null, and one of another type, whose value
  // is lost.
  if (!notes.is_array()) notes = Json::array();
  notes.push_back(Format("v:{0},time:{1}-{2:D2}-{3:D2},info:{4}", exver, today.tm_year + 1900, today.tm_mon + 1,
                         today.tm_mday, note));
  LogInfo(Format("UPDATE:{0}", note));
}

}  // namespace quorvel
