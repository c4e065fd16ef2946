#pragma once

#include "menus/menu_parts.h"
#include "menus/story_service.h"
#include "ui/toolkit/notices.h"

namespace quorvel {

// One story of the server's list.
class ui_story_cell : public Button {
 public:
  static constexpr float kHeight = 32;

  explicit ui_story_cell(Action click);

  void SetCell(const MetaDataStory& entry);
  void SetSelected(bool selected) { SetSkin(theme::RowButton(selected)); }

 private:
  Text *m_storyname, *m_sid, *m_auth, *m_like_count, *m_size;
};

// The online story browser, a page over the story list. Its controls only raise flags, so that one request runs at a
// time.
class ui_storymanager2 : public MenuPage {
 public:
  ui_storymanager2();

  // Runs until Back, so that Back always leads to the story list; true when a story was stored meanwhile.
  Task<bool> Open();
  void Close() { SetActive(false); }

 private:
  static constexpr int kNone = -1;

  void BuildSearch(Node& parent);
  void OnOrderChosen(TOPMODE order);
  void Search();
  // The page that the player has asked for since the last look, if any.
  std::optional<int> TakeWantedPage();
  Task<> fetchStory(int page);
  // True when the story was stored, and the installed stories read again.
  Task<bool> downloadStory(MetaDataStory entry);
  Task<> ReportFailure(const std::string& reason);

  void updateStoryList();
  void OnClicked(int idx);
  void updateButtonState();

  Dropdown* m_dp_topmod;
  Row* search_;
  InputField *m_if_sid, *m_if_downloadcode;
  ScrollView* m_sr_storylist;
  Pager* pager_;
  Button* m_btn_download;
  ui_toast& m_toast;
  ui_progress& m_progress;
  std::vector<ui_story_cell*> m_pool;

  bool OnDownload = false, OnBack = false, OnLeft = false, OnRight = false, OnSelectMode = false;
  int SelectedIdx = kNone;
  std::vector<MetaDataStory> m_mstorylist;
  int m_cur_page = 1, m_pages = 0, m_page_size = 10;
  TOPMODE m_topmode = TOPMODE::TOTAL;
};

}  // namespace quorvel
