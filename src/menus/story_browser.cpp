/*
 * Lets the player page through stories on the server, search by number and download one. The
 * button callbacks mostly just set flags, and the loop in `Open` takes them up one at a time, so a
 * fetch and a download never run together. `fetchStory` replaces the list and `updateStoryList`
 * shows it, which also clears the selection. `SelectedIdx` is an index into `m_mstorylist`, so the
 * two must change together.
 */
#include "menus/story_browser.h"

#include "core/services/misc.h"
#include "core/services/release_version.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr float kToastSeconds = 3;
constexpr float kOddRowAlpha = 0.8f;

// Other players wrote these words, so they are cut to fit and their tags are not read.
Text& AddForeignText(Node& row, std::string name, const TextStyle& style) {
  Text& text = AddText(row, std::move(name), "", style);
  text.rich = text.wrap = false;
  text.ellipsis = true;
  return text;
}

std::vector<std::string> OrderNames() {
  std::vector<std::string> names;
  for (const char* order : {"TOTAL", "LASTUPDATE", "SPEC", "STAR", "COMMENT", "PRE"}) {
    names.push_back(LANG::str(Format("BROWSER_ORDER_{0}", order)));
  }
  return names;
}

// Uses a strict comparison, so a game of exactly the required version is new enough. It grays the
// rows and also stops the download.
bool NeedsNewerGame(const MetaDataStory& entry) { return ReleaseVersion::GetIntVersion() < entry.reqminexver; }

}  // namespace

ui_story_cell::ui_story_cell(Action click) : Button(theme::RowButton(false), "", std::move(click)) {
  constexpr float kFigureWidth = 60, kIdWidth = 36;
  Extent(kHeight);
  Column& lines = Add<Column>("lines", 0, Insets{6, 1});
  lines.Fill();
  Row& first = AddRow(lines, "first", theme::kRowHeight);
  m_storyname = &AddForeignText(first, "title", theme::kHeading);
  m_like_count = &AddText(first, "likes", "", theme::kSmall, kRight);
  Row& second = AddRow(lines, "second", theme::kLine - 1);
  m_sid = &AddForeignText(second, "sid", theme::kCaption);
  m_auth = &AddForeignText(second, "author", theme::kSmall);
  m_size = &AddText(second, "size", "", theme::kCaption, kRight);
  m_sid->Extent(kIdWidth);
  m_like_count->Extent(kFigureWidth);
  m_size->Extent(kFigureWidth);
}

void ui_story_cell::SetCell(const MetaDataStory& entry) {
  m_storyname->text = LANG::phrase(entry.title);
  m_sid->text = std::to_string(entry.sid);
  m_auth->text = entry.auth;
  // This text carries a colour tag, which is why its node comes from `AddText` and not from
  // `AddForeignText`, where tags are turned off.
  m_like_count->text = Format("<color=red>❤</color> {0}", entry.star_counts);
  m_size->text = Misc::GracefulSize(static_cast<float>(entry.size));
}

ui_storymanager2::ui_storymanager2()
    : MenuPage(LANG::str("BROWSER_TITLE"), WithSound([this] { OnBack = true; })),
      m_toast(Add<ui_toast>("toast")),
      m_progress(Add<ui_progress>("progress")) {
  Panel& panel = body.Add<Panel>("panel", "theme/panel", 6);
  m_dp_topmod = &AddDropdown(AddFormRow(panel, "order", "BROWSER_ORDER"), "order", OrderNames());
  m_dp_topmod->on_changed = [this](int index) { OnOrderChosen(static_cast<TOPMODE>(index)); };
  BuildSearch(panel);
  m_sr_storylist = &AddList(panel, "stories", 0);
  m_sr_storylist->content.padding = 0;

  Row& last = AddRow(panel, "actions");
  // Only the sign of the step counts here; `TakeWantedPage` works out the page itself.
  pager_ = &last.Add<Pager>("pager", [this](int step) { (step < 0 ? OnLeft : OnRight) = true; });
  m_btn_download =
      &AddMainButton(last, "download", LANG::str("BROWSER_DOWNLOAD"), WithSound([this] { OnDownload = true; }));
  Close();
}

void ui_storymanager2::BuildSearch(Node& parent) {
  search_ = &AddRow(parent, "search");
  m_if_sid = &AddInputField(*search_, "search_id", InputField::Kind::Integer, LANG::str("CUSTORY_ID"));
  m_if_downloadcode = &AddInputField(*search_, "code", InputField::Kind::Line, LANG::str("BROWSER_CODE"));
  AddIconButton(*search_, "find", "search", WithSound([this] { Search(); }));
  search_->SetActive(false);
}

void ui_storymanager2::OnOrderChosen(TOPMODE order) {
  const bool searching = order == TOPMODE::SPEC;
  m_topmode = order;
  // Choosing the search order fetches nothing yet, as the number has still to be typed; `Search`
  // sets the flag later. Any other order fetches at once.
  OnSelectMode = !searching;
  search_->SetActive(searching);
  if (!searching) return;
  m_if_sid->SetValue("");
  m_if_downloadcode->SetValue("");
}

void ui_storymanager2::Search() {
  // Text that is not a number is ignored without a message.
  if (ParseNumber(m_if_sid->Value())) OnSelectMode = true;
}

Task<bool> ui_storymanager2::Open() {
  m_toast.Close();
  Raise(*this);
  m_if_sid->SetValue("");
  m_dp_topmod->SetValue(static_cast<int>(TOPMODE::TOTAL));
  // Only whole rows count: a list 5.7 rows high asks for 5 stories a page. The lower limit of 1
  // keeps the request valid when the list is less than one row high.
  m_page_size = std::max(FloorToInt(m_sr_storylist->Size().y / ui_story_cell::kHeight), 1);
  m_cur_page = 1;
  m_pages = 0;
  pager_->m_txt_page.text = "0/0";
  // Taps left over from an earlier opening are dropped here, after the controls have been reset.
  // The flag set next makes the loop fetch the first page without a tap.
  OnDownload = OnBack = OnLeft = OnRight = false;
  OnSelectMode = true;

  bool stored = false;
  while (!OnBack) {
    // A fetch may have cleared the selection since the button was pressed.
    const bool download = std::exchange(OnDownload, false) && SelectedIdx != kNone;
    const std::optional<int> page = TakeWantedPage();
    if (download) {
      // The result is accumulated, so one stored story makes `Open` return true even if later
      // downloads fail.
      stored |= co_await downloadStory(m_mstorylist[SelectedIdx]);
    } else if (page) {
      co_await fetchStory(*page);
    } else {
      co_await NextFrame();
    }
  }
  Close();
  LogInfo("story manager closed");
  co_return stored;
}

std::optional<int> ui_storymanager2::TakeWantedPage() {
  std::optional<int> page;
  // The exchange clears the flag even when there is no page to turn to, so a tap on the first page
  // is not kept for later. On page 3 of 5, left gives 2 and right gives 4.
  if (std::exchange(OnLeft, false) && m_cur_page > 1) {
    page = m_cur_page - 1;
  } else if (std::exchange(OnRight, false) && m_cur_page < m_pages) {
    page = m_cur_page + 1;
  } else if (std::exchange(OnSelectMode, false)) {
    page = m_cur_page;
  }
  // Tested after the flags are taken, so a request made without a valid number is dropped and does
  // not wait until one is typed.
  const bool search_without_id = m_topmode == TOPMODE::SPEC && !ParseNumber(m_if_sid->Value());
  return search_without_id ? std::nullopt : page;
}

Task<> ui_storymanager2::fetchStory(int page) {
  m_cur_page = page;
  m_mstorylist.clear();
  // Emptying the rows before the wait also clears the selection and disables the download button,
  // so nothing from the old page can be chosen meanwhile.
  updateStoryList();
  // Runs as a routine of its own so that the request can start while the message is showing; the
  // message is closed as soon as the reply is in.
  StartRoutine([this] { return m_toast.Open(LANG::str("GET_GAMEINFO"), 0); });
  const StoryQuery query{page, m_page_size, m_topmode, ParseNumber(m_if_sid->Value()).value_or(0),
                         m_if_downloadcode->Value()};
  ServiceResult<RspFetchStoryJson> result = co_await StoryService::FetchPage(query);
  m_toast.Close();
  // After a failure the list stays empty, while the page count keeps its last value, so paging can
  // still be used to try again.
  if (!result.value) co_return co_await ReportFailure(result.reason);

  // The server's page number replaces the requested one, in case the two differ.
  m_cur_page = result.value->cur_page;
  m_pages = result.value->pages;
  m_mstorylist = std::move(result.value->list);
  pager_->m_txt_page.text = Format("{0}/{1}", m_cur_page, m_pages);
  updateStoryList();
}

// The entry is taken by value, so it stays valid through the waits even if `m_mstorylist` changes.
Task<bool> ui_storymanager2::downloadStory(MetaDataStory entry) {
  const auto& installed = Datacenter::Instance().m_storylist;
  if (installed.contains(entry.sid)) {
    const std::string refusal = LANG::format("SM_EXIST_OLD_STORY", installed.at(entry.sid)->GetTitleWithVersion());
    co_await m_msgbox.Open(refusal, 0);
    co_return false;
  }
  if (NeedsNewerGame(entry)) {
    co_await m_msgbox.Open(LANG::format("ALERT_REQMINVER", entry.reqminexver), 0);
    co_return false;
  }

  m_progress.Open(LANG::str("DOWNLOADING"), 0);
  // A size of at least 1 avoids a division by zero. With a size of 2048, 512 bytes give 0.25; if
  // more arrives than was announced, the bar stops at 1.
  const std::function<void(std::size_t)> showProgress = [this, size = std::max(entry.size, 1)](std::size_t bytes) {
    const auto received = static_cast<float>(bytes);
    m_progress.UpdateProgress(std::min(received / static_cast<float>(size), 1.f));
    m_progress.SetContent(LANG::str("DOWNLOADING") + "\n" + Misc::GracefulSize(received));
  };
  const ServiceResult<std::string> file =
      co_await StoryService::Download(entry.sid, m_if_downloadcode->Value(), showProgress);
  m_progress.Close();
  if (!file.value) {
    co_await ReportFailure(file.reason);
    co_return false;
  }

  const bool stored = GameDB::WriteCustory(entry.sid, *file.value);
  // The browser stays open: a second tap on the same row must find the story installed.
  if (stored) Datacenter::Instance().ReloadAllStorys();
  co_await m_toast.Open(LANG::str(stored ? "STORE_CUSTORY_OK" : "MSG_WRITE_FAILED"), kToastSeconds);
  co_return stored;
}

Task<> ui_storymanager2::ReportFailure(const std::string& reason) {
  return m_toast.Open(LANG::str("NETWORK_ERR") + reason, kToastSeconds);
}

void ui_storymanager2::updateStoryList() {
  // Rows are added when needed and never removed. With 8 rows and 5 stories, the last three are
  // only hidden, and a row's index stays the same for its callback.
  for (int i = static_cast<int>(m_pool.size()); i < std::ssize(m_mstorylist); ++i) {
    const Action click = WithSound([this, i] { OnClicked(i); });
    m_pool.push_back(&m_sr_storylist->content.Add<ui_story_cell>(Format("row_{0}", i), click));
    if (i % 2 == 1) m_pool[i]->color = kWhite.Faded(kOddRowAlpha);
  }
  for (std::size_t i = 0; i < m_pool.size(); ++i) {
    m_pool[i]->SetActive(i < m_mstorylist.size());
    if (i >= m_mstorylist.size()) continue;
    m_pool[i]->SetCell(m_mstorylist[i]);
    ui_tool::setUIGray(*m_pool[i], NeedsNewerGame(m_mstorylist[i]));
  }
  // Comes last, since the old index may now mean another story or none.
  OnClicked(kNone);
}

void ui_storymanager2::OnClicked(int idx) {
  SelectedIdx = idx;
  for (int i = 0; i < std::ssize(m_pool); ++i) m_pool[i]->SetSelected(i == idx);
  updateButtonState();
}

void ui_storymanager2::updateButtonState() {
  pager_->SetPosition(m_cur_page, m_pages);
  // The test for `kNone` must come first, as it keeps the list from being read without a valid
  // index.
  ui_tool::setButtonState(*m_btn_download, SelectedIdx != kNone && m_mstorylist[SelectedIdx].allowed_download);
}

}  // namespace quorvel
