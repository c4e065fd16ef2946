/*
 * Shows the installed stories four to a page, those whose `custory` flag fits the mode, and makes
 * the tapped one the new game's story. Data runs from the store's story map to a sorted list of
 * ids and from there to the slots, where the page and the slot index together pick an id. Each
 * choice goes through SetDefaultSelect, which opens the browser, reports a refusal or fills the
 * card. After stories are added or deleted the ids must be reloaded before a slot is looked up
 * again.
 */
#include "menus/story_list.h"

#include "core/services/misc.h"
#include "core/services/web_client.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/platform/system.h"
#include "menus/game_choice.h"
#include "menus/server_reply.h"
#include "menus/story_likes.h"

namespace quorvel {
namespace {

constexpr int kLeastDownloadPages = 2;
constexpr int kNoticeSeconds = 2;
constexpr float kUnavailableAlpha = 0.45f;

Datacenter& Store() { return Datacenter::Instance(); }

bool ListsDownloads() { return SelectStory::mode == SelectStory::StoryMode::DOWNLOAD; }

std::string SlotLabel(const StoryInfo& info) {
  return LANG::format("STORY_SLOT", info.year, info.month, LANG::phrase(info.title));
}

std::vector<int> SlotsSavedFrom(int sid) {
  std::vector<int> slots;
  for (int slot = 1; slot <= SysConfig::SAVE_SLOT_NUM; ++slot) {
    // Slots are numbered from 1 but stored from 0; an empty slot holds null.
    const DataStory* save = Store().m_saves[slot - 1].get();
    if (save && save->sid == sid) slots.push_back(slot);
  }
  return slots;
}

std::string DeleteQuestion(const std::string& title, const std::vector<int>& slots) {
  std::string numbers;
  // The first number goes in without a comma, so slots 1 and 3 read "1,3".
  for (const int slot : slots) numbers += Format(numbers.empty() ? "{0}" : ",{0}", slot);
  const std::string warning = slots.empty() ? "" : LANG::format("STORY_SAVES_GO_TOO", numbers);
  return warning + LANG::format("STORY_SURE_TO_DELETE", title);
}

}  // namespace

SelectStory::SelectStory()
    : MenuPage(LANG::str(ListsDownloads() ? "MODE_DOWNLOAD" : "MODE_HISTORY"), LeadTo("startscene")),
      m_uisysinfo(Add<ui_sysinfo>("sysinfo")),
      m_storymanager(Add<ui_storymanager2>("browser")) {
  Box& halves = AddTurningBox(body, "halves");
  m_img_info = &halves.Add<StoryCard>("story");
  BuildList(halves);
  // Comes after the card is made, because the tools are hung on the card's banner.
  BuildDownloadTools();
}

void SelectStory::BuildList(Node& parent) {
  constexpr float kPortraitHeight = 178, kLandscapeWidth = 240, kOkWidth = 72;
  Panel& list = parent.Add<Panel>("list", "theme/panel", 6);
  list.OnOrientation([&list](bool portrait) { list.Extent(portrait ? kPortraitHeight : kLandscapeWidth); });
  Column& slots = list.Add<Column>("slots", 2);
  for (int i = 0; i < m_story_per_page; ++i) {
    Node& place = slots.Add("place");  // a hidden slot leaves its gap
    m_btn_storys[i] = &AddButton(place, Format("story_{0}", i), "", WithSound([this, i] { SetDefaultSelect(i); }));
    m_btn_storys[i]->Fill();
    m_btn_storys[i]->label.ellipsis = true;
  }
  pager_ = &list.Add<Pager>("pager", [this](int step) {
    RefreshStoryListWithPage(m_page + step);
    // The selection is dropped with the page, since the same slot index now means another story.
    SetDefaultSelect(kNoSlot);
  });
  pager_->Extent(theme::kButtonHeight);
  Row& last = AddRow(list, "start");
  m_tg_cusGroupEn = &AddToggle(last, "custom_faction", LANG::str("CUSTOM_FACTION_TOGGLE"));
  m_btn_ok = &AddMainButton(last, "ok", LANG::str("MENU_NEXT"), WithSound([this] { Confirm(); }));
  m_btn_ok->Extent(kOkWidth);
}

void SelectStory::BuildDownloadTools() {
  Row& tools = AddRow(*m_img_info->Find("banner"), "tools");
  tools.Place(kTopRight, {-2, -2}, {0, theme::kButtonHeight}).fit_width = true;
  // The three tools read the story id when they are clicked, not when they are built, so they act
  // on whichever story is selected then.
  m_btn_like = &AddIconButton(tools, "like", "heart",
                              WithSound([this] { StartAsync([this] { return Like(Store().NewGameStoryId); }); }));
  m_btn_comment =
      &AddIconButton(tools, "comment", "chat", WithSound([] { OpenPage(StoryCommentPage(Store().NewGameStoryId)); }));
  m_btn_delete =
      &AddIconButton(tools, "delete", "delete",
                     WithSound([this] { StartRoutine([this] { return DeleteProcess(Store().NewGameStoryId); }); }));
}

void SelectStory::Start() {
  ReloadMetaStory();
  // The downloads start with nothing selected: slot 0 may be free, and selecting a free slot opens
  // the browser.
  SetDefaultSelect(ListsDownloads() ? kNoSlot : 0);
}

void SelectStory::ReloadMetaStory() {
  m_mstorylist.clear();
  for (const auto& [sid, story] : Store().m_storylist) {
    if (story->info.custory == ListsDownloads()) m_mstorylist.push_back(sid);
  }
  // With four slots a page, 8 downloads give 8 / 4 + 1 = 3 pages, and no downloads still give 2.
  // For the other kind, 8 stories give (8 + 3) / 4 = 2 pages, and none give 1.
  const int count = static_cast<int>(m_mstorylist.size());
  // The downloaded list always ends in a free slot, which is the way to the browser.
  m_maxpage = ListsDownloads() ? std::max(count / m_story_per_page + 1, kLeastDownloadPages)
                               : std::max((count + m_story_per_page - 1) / m_story_per_page, 1);
  // A deletion can lower the number of pages, so the page shown is held to the new last one.
  RefreshStoryListWithPage(std::min(m_page, m_maxpage));
}

const DataStory* SelectStory::StoryInSlot(int idx) const {
  // Slot 1 of page 2 is entry 1 + 4 * 1 = 5. kNoSlot needs its own test below, because on page 2
  // it would come out as -1 + 4 = 3, a valid entry.
  const int entry = idx + m_story_per_page * (m_page - 1);
  if (idx == kNoSlot || entry >= std::ssize(m_mstorylist)) return nullptr;
  // Throws when the id has left the store, which is why DeleteProcess reloads the list right after
  // a deletion.
  return Store().m_storylist.at(m_mstorylist[entry]).get();
}

void SelectStory::RefreshStoryListWithPage(int page) {
  m_page = page;
  pager_->m_txt_page.text = Format("{0} / {1}", page, m_maxpage);
  pager_->SetPosition(page, m_maxpage);
  for (int i = 0; i < m_story_per_page; ++i) {
    const DataStory* story = StoryInSlot(i);
    // A slot without a story is hidden in one mode; in the other it stays as the button that leads
    // to the browser.
    m_btn_storys[i]->SetActive(story || ListsDownloads());
    m_btn_storys[i]->label.text = story ? SlotLabel(story->info) : LANG::str("PRESS_TO_DOWNLOAD");
    m_btn_storys[i]->label.align = story ? kLeft : kCentre;
  }
}

void SelectStory::SetDefaultSelect(int idx) {
  // The choice of a custom faction does not carry over from one story to the next.
  m_tg_cusGroupEn->SetOn(false);
  const DataStory* story = StoryInSlot(idx);
  // A tap on a free slot leaves the present selection as it is while the browser is open.
  if (!story && idx != kNoSlot && ListsDownloads()) {
    StartAsync([this] { return OpenStoryManager(); });
    return;
  }
  if (story && !ChooseStory(story->sid)) {
    Tell("MSG_STORY_REFUSED");
    // It stays selected, so that a download which cannot be played can be deleted.
    ShowSelection(idx, story);
    return m_img_info->ShowNone(LANG::str("MSG_STORY_REFUSED"));
  }
  ShowSelection(idx, story);
  if (!story) return m_img_info->ShowNone(LANG::str(ListsDownloads() ? "STORY_HINT_DOWNLOAD" : "STORY_HINT"));

  m_img_info->Show(CurrentStory());
  // Has to follow ShowSelection, which switches the start button and the toggle off. Only a story
  // that ChooseStory accepted gets this far.
  ui_tool::setButtonState(*m_btn_ok, true);
  // A custom faction needs a city without an owner to start in and at least one custom hero.
  m_tg_cusGroupEn->interactable = !CurrentStory().GetEmptyCity().empty() && !Store().m_customHeros.heros.empty();
  m_tg_cusGroupEn->alpha = m_tg_cusGroupEn->interactable ? 1 : kUnavailableAlpha;
}

// Marks the slot and offers its tools, but does not yet allow a start.
void SelectStory::ShowSelection(int idx, const DataStory* story) {
  // The tools take their story from this id; 0 stands for no selection.
  Store().NewGameStoryId = story ? story->sid : 0;
  for (int i = 0; i < m_story_per_page; ++i) {
    const bool selected = story && i == idx;
    ButtonSkin skin = theme::RowButton(selected);
    skin.text = selected ? theme::kHeading : StoryInSlot(i) ? theme::kSpeech : theme::kCaption;
    if (selected) skin.text.gradient_bottom = theme::kPaper;
    skin.padding = {theme::kPadding, 1};
    m_btn_storys[i]->SetSkin(std::move(skin));
  }
  for (Button* tool : {m_btn_like, m_btn_comment, m_btn_delete}) tool->SetActive(story && story->info.custory);
  ui_tool::setButtonState(*m_btn_like, story && !isTodayLiked(story->sid));
  ui_tool::setButtonState(*m_btn_ok, false);
  m_tg_cusGroupEn->interactable = false;
  m_tg_cusGroupEn->alpha = kUnavailableAlpha;
}

void SelectStory::Confirm() {
  const bool custom = m_tg_cusGroupEn->IsOn();
  // The choice is written into the new game's copy before the next scene loads.
  CurrentStory().Config().m_cusgroup_enable = custom;
  Misc::LoadScene(custom ? "CustomGroupCfg" : "selectgroup");
}

Task<> SelectStory::Like(int sid) {
  // Switched off before the request goes out, so that a second tap cannot send another like.
  ui_tool::setButtonState(*m_btn_like, false);
  const std::string path = Format("/quorvel1/client.php?cmd=storylike&sid={0}", sid);
  const std::optional<std::string> body = co_await KARVWWWHelper::Get(path);
  const std::optional<KARVWWWResponse> reply = body ? ReadServerReply(*body) : std::nullopt;
  if (!reply) co_return;
  m_uisysinfo.ShowSysInfo(reply->rc == 0 ? LANG::str("LIKE_SUCC") : "faild:" + reply->info, kNoticeSeconds);
  // The day is recorded only once the server has accepted the like; a refusal shows its words and
  // records nothing.
  if (reply->rc == 0) setTodayLike(sid);
}

Task<> SelectStory::DeleteProcess(int sid) {
  m_btn_delete->SetActive(false);
  LogInfo(Format("delete story:{0}", sid));
  // Collected before the question, which names these slots, and used again after the deletion to
  // clear them.
  const std::vector<int> slots = SlotsSavedFrom(sid);
  const bool sure = co_await m_confirm.Open(DeleteQuestion(Store().m_storylist.at(sid)->info.title, slots));
  if (!sure) co_return;

  // The story goes before its saves, so that a failed deletion leaves the saves untouched.
  if (!Store().DeleteStory(sid)) co_return Tell("MSG_DELETE_FAILED");
  ReloadMetaStory();
  for (const int slot : slots) {
    // The save in memory is dropped only when the stored one was deleted. A failure is reported
    // and the remaining slots are still tried.
    if (GameDB::DeleteSave(slot)) {
      Store().m_saves[slot - 1].reset();
    } else {
      Tell("MSG_DELETE_FAILED");
    }
  }
  SetDefaultSelect(kNoSlot);
}

Task<> SelectStory::OpenStoryManager() {
  const bool downloaded = co_await m_storymanager.Open();
  // When nothing was stored, the list, the page and the selection stay as they were.
  if (!downloaded) co_return;
  ReloadMetaStory();
  SetDefaultSelect(kNoSlot);
}

}  // namespace quorvel
