/*
 * Shows the save slots page by page and saves to or loads from the one tapped. The inherited flags
 * `m_isSave` and `m_fromStart` decide the title, where Back leads, which cells react and which
 * question is asked. A tap runs `Operate`, which asks if something could be lost and then calls
 * one of the two confirm methods; on success they record the save point and change to the map
 * scene.
 */
#include "menus/save_load.h"

#include "campaign/rules/entry_reason.h"
#include "core/records/save_time.h"
#include "core/services/misc.h"
#include "core/storage/log.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/base/wall_clock.h"
#include "menus/game_choice.h"
#include "menus/game_options.h"

namespace quorvel {
namespace {

constexpr const char* kNoTime = "-- --";

std::string SaveTime(const DataPlayer& player) {
  const std::optional<WallTime> moment = ReadSaveTime(player.datetime);
  if (!moment) return kNoTime;
  const std::tm t = ToLocalTime(*moment);
  // `std::tm` counts years from 1900 and months from 0, so a `tm_year` of 124 and a `tm_mon` of 0
  // print as 2024-01.
  return Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
}

std::string GameDate(const DataPlayer& player) { return LANG::format("SAVE_DATE", player.year, player.month); }

// Null if the player's faction is not in the save; callers must also expect a faction without a
// known lord.
const DataHero* HumanLord(const DataStory& save) {
  const DataGroup* faction = save.GetGroup(save.player.groupid);
  return faction ? save.GetHero(faction->masterid) : nullptr;
}

// The game in play now stands as it does in the slot.
void NoteSavePoint(int slot) {
  const DataStory& game = CurrentStory();
  CampaignEntry::m_last_save = SavePoint{slot, game.Year(), game.Month()};
}

// Dark red where a tap would write, so that the two uses of the screen are not mistaken for each other.
ButtonSkin SlotSkin() {
  ButtonSkin skin = theme::PlainButton();
  if (SaveLoadEntry::m_isSave) skin.normal = theme::MainButton().pressed;
  skin.disabled = Sprite::Load("theme/inset");
  return skin;
}

}  // namespace

ui_save_cell::ui_save_cell(Action click) : ui_btn(SlotSkin(), "", std::move(click)) {
  constexpr Vec2 kFace = theme::kPortraitSize * 0.75f;
  constexpr float kNumberWidth = 16;
  Row& row = Add<Row>("inside", 6, Insets{6, 4});
  row.Fill();
  m_idx = &AddText(row, "number", "", theme::kTitle, kCentre);
  m_idx->Extent(kNumberWidth);
  head_ = &row.Add<ui_headimg>("head");
  head_->Extent(kFace.x, kFace.y);

  Column& words = row.Add<Column>("words");
  words.align = kCentre;
  Row& first = AddRow(words, "first", theme::kLine + 2);
  m_mastername = &AddText(first, "lord", "", theme::kHeading);
  m_years = &AddText(first, "date", "", theme::kBody, kRight);
  m_years->Extent(kFit);
  story_title_ = &AddText(AddRow(words, "second", theme::kLine + 2), "story");
  m_mastername->ellipsis = story_title_->ellipsis = true;
  Row& last = AddRow(words, "last", theme::kLine);
  m_data = &AddText(last, "time", "", theme::kCaption);
  m_diff = &AddText(last, "difficulty", "", theme::kCaption, kRight);
  m_diff->Extent(kFit);
}

void ui_save_cell::Show(int slot, const DataStory* save) {
  const DataHero* lord = save ? HumanLord(*save) : nullptr;
  m_idx->text = std::to_string(slot);
  // A story's own pictures are at hand only while it is in play.
  head_->SetFaceId(lord && !lord->faceid.starts_with("res:") ? lord->faceid : "");
  // The picture is hidden only for a slot without a readable save. A save whose lord cannot be
  // found keeps it, with an empty face and "?" as the name.
  head_->Head.SetActive(save != nullptr);
  m_mastername->text = lord ? lord->Name() : save ? "?" : "----";
  m_years->text = save ? GameDate(save->player) : "--";
  m_data->text = save ? SaveTime(save->player) : kNoTime;
  m_diff->text = save ? DifficultyName(save->Config().difficult) : "--";
  // A null `save` has two causes, told apart by whether a file exists: a file that is there but
  // was not read counts as damaged, no file as empty.
  story_title_->text =
      save ? LANG::phrase(save->info.title) : LANG::str(GameDB::SaveExist(slot) ? "SAVE_DAMAGED" : "SAVE_EMPTY");
}

SaveLoad::SaveLoad() : MenuPage(LANG::str(m_isSave ? "SAVE" : "LOAD"), LeadTo(m_fromStart ? "startscene" : "l1map")) {
  constexpr float kLandscapeWidth = 320;
  if (m_isSave && m_fromStart) LogError("invalid scene");
  // Cleared on entry, so that leaving by Back does not report a save or a load; the confirm
  // methods set it again on success.
  CampaignEntry::m_interrupt = L1_INTERRUPT::NONE;

  Column& cells = body.Add<Column>("cells", theme::kGap);
  cells.OnOrientation([&cells](bool portrait) { cells.cross_extent = portrait ? 0 : kLandscapeWidth; });
  for (int i = 0; i < kCellsPerPage; ++i) {
    // The slot is worked out at the tap from the page then shown, so the same four cells serve
    // every page. On page 3 they stand for slots 9 to 12.
    const Action click = WithSound([this, i] { StartRoutine([&] { return Operate(SlotOf(i)); }); });
    m_cells[i] = &cells.Add<ui_save_cell>(Format("cell_{0}", i + 1), click);
  }
  pager_ = &body.Add<Pager>("pager", [this](int step) {
    m_cur_page += step;
    RefreshUI();
  });
  pager_->Extent(theme::kButtonHeight);
  pager_->sprite = Sprite::Load("theme/strip");
  RefreshUI();
}

void SaveLoad::RefreshUI() {
  constexpr int m_total_pages = SysConfig::SAVE_SLOT_NUM / kCellsPerPage;
  // The page count is a whole division, so a remainder would leave the last slots out of reach.
  static_assert(SysConfig::SAVE_SLOT_NUM % kCellsPerPage == 0);
  pager_->m_txt_page.text = Format("{0}/{1}", m_cur_page, m_total_pages);
  pager_->SetPosition(m_cur_page, m_total_pages);
  for (int i = 0; i < kCellsPerPage; ++i) {
    // Slots count from 1 and `m_saves` from 0: the first cell of page 2 is slot 5, held at index
    // 4.
    const DataStory* save = Datacenter::Instance().m_saves[SlotOf(i) - 1].get();
    m_cells[i]->Show(SlotOf(i), save);
    // When saving, empty and damaged slots can be tapped too; when loading, only those with a
    // readable save.
    m_cells[i]->interactable = save || m_isSave;
  }
}

Task<> SaveLoad::Operate(int slot) {
  // A file that cannot be read may still be somebody's game.
  if (m_isSave ? GameDB::SaveExist(slot) : !m_fromStart) {
    // Loading from the start menu asks nothing, as no game is in play there, and neither does
    // saving to a slot without a file.
    const std::string question = m_isSave ? LANG::format("SURE_TO_OVERWRITE", slot) : LANG::str("SURE_TO_DROP");
    const bool sure = co_await m_confirm.Open(question);
    if (!sure) co_return;
  }
  m_isSave ? OnConfirmSaveOk(slot) : OnConfirmLoadOk(slot);
}

void SaveLoad::OnConfirmSaveOk(int slot) {
  // The save point is noted only after a successful write; on failure the player stays here and
  // can try another slot.
  if (!Datacenter::Instance().Save(slot)) return Tell("MSG_WRITE_FAILED");
  NoteSavePoint(slot);
  CampaignEntry::m_interrupt = L1_INTERRUPT::SAVE;
  Log::Run("save");
  Misc::LoadScene("l1map");
}

void SaveLoad::OnConfirmLoadOk(int slot) {
  if (!LoadSavedGame(slot)) return Tell("MSG_SAVE_REFUSED");
  // Must follow the load, because `NoteSavePoint` takes the year and month from the current story.
  NoteSavePoint(slot);
  CampaignEntry::m_interrupt = L1_INTERRUPT::LOAD;
  Log::Run("load");
  Misc::LoadScene("l1map");
}

}  // namespace quorvel
