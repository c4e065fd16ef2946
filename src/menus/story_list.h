#pragma once

#include <array>

#include "menus/story_browser.h"
#include "menus/story_card.h"

namespace quorvel {

// The scene "selectstory": the installed stories of one kind, page by page. Selecting one makes the new game's copy.
class SelectStory : public MenuPage {
 public:
  enum class StoryMode { HISTORY = 0, DOWNLOAD = 1 };

  // Outlives scene loads, so that Back from the later screens returns to the same list.
  static inline StoryMode mode = StoryMode::HISTORY;

  SelectStory();

 private:
  static constexpr int m_story_per_page = 4;
  static constexpr int kNoSlot = -1;

  void Start() override;
  void BuildList(Node& parent);
  void BuildDownloadTools();

  void ReloadMetaStory();
  void RefreshStoryListWithPage(int page);
  // Null past the last story.
  const DataStory* StoryInSlot(int idx) const;
  void SetDefaultSelect(int idx);
  void ShowSelection(int idx, const DataStory* story);
  void Confirm();

  Task<> Like(int sid);
  Task<> DeleteProcess(int sid);
  Task<> OpenStoryManager();

  StoryCard* m_img_info;
  std::array<Button*, m_story_per_page> m_btn_storys;
  Pager* pager_;
  Toggle* m_tg_cusGroupEn;
  Button *m_btn_ok, *m_btn_delete, *m_btn_comment, *m_btn_like;
  ui_sysinfo& m_uisysinfo;
  ui_storymanager2& m_storymanager;
  std::vector<int> m_mstorylist;  // ids, ascending
  int m_page = 1, m_maxpage = 1;
};

}  // namespace quorvel
