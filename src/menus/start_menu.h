#pragma once

#include "menus/feedback.h"
#include "menus/panels/news.h"

namespace quorvel {

// The scene "startscene": the ways into every mode, the language, news, links, feedback and the privacy consent.
class StartScene : public Node {
 public:
  StartScene();

 private:
  void Start() override;
  void Update() override;

  void AddMainButtons();
  void AddLanguagePicker();
  void AddSmallButtons();
  void InitMore(const std::vector<ServerMore>& links);
  void BuildPrivacyPanel();
  Task<> ShowQuit();
  // News fetched before the player chose another language give way to those in his language.
  Task<> FollowLanguage();

  ui_news* m_ui_news;
  FeedbackForm* m_panel_feedback;
  Sheet *m_panel_more, *m_pp_panel;
  ScrollView* m_links = nullptr;
  Node* m_button_more;
  ui_confirm* m_uiconfirm;
};

}  // namespace quorvel
