#pragma once

#include <map>

#include "engine/base/json.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/record_pictures.h"

namespace quorvel {

// A scrolling text in the room that the table view leaves.
class ui_commonInfo : public Panel {
 public:
  ui_commonInfo();

  void open(std::string text);
  void close() { SetActive(false); }

 private:
  ScrollText& m_text_content;
};

// An officer's biography, in pages.
class ui_personal : public Dialog {
 public:
  using Biography = std::map<std::string, std::string>;

  ui_personal();
  ~ui_personal() override;
  static ui_personal* Instance() { return _instance; }

  void Open(const Biography& biography);
  void Open(std::string text);
  void Close() { Dismiss(); }

 private:
  static inline ui_personal* _instance = nullptr;

  void ShowPage(int page);

  ScrollText& m_txt_content;
  Button *m_btn_prev, *m_btn_next;
  Text* m_text_pages;
  std::vector<std::string> pages_;
  int m_page = 0;
};

enum class EVENT_ID { MASTER_DEAD = 19, HERO_DEAD = 20, GROUP_DEAD = 21, PLAYER_WIN = 24 };

// The picture of a great event, or its caption on the system line.
class ui_event : public Node {
 public:
  explicit ui_event(ui_sysinfo& system_line);

  void Show(EVENT_ID event);
  // Shows the caption for eight seconds.
  Task<> Show(EVENT_ID event, std::string caption);
  void Close();

 private:
  ui_sysinfo& m_uisysinfo;
  Image& m_backdrop;  // behind the picture where it does not reach the edges
  Image& m_eventimage;
};

// The help document: its topics ("topic_0"...) in the player's language and the chosen topic's entries.
class ui_helper : public Page {
 public:
  ui_helper();

  // Lists the pages of the player's language anew: the language or the document may have changed since.
  void Open();
  void Close() { SetActive(false); }

 private:
  void ListTopics();
  void ShowTopic(Button& button, const std::string& text);

  ScrollView* m_scrollview2;
  ScrollText* m_textdetail;
};

// Makes the toolkit's packaged templates available by their paths.
void RegisterToolkitTemplates(Stage& stage);

}  // namespace quorvel
