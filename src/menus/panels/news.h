#pragma once

#include <optional>

#include "core/records/server_records.h"
#include "menus/panels/sheet.h"
#include "ui/toolkit/button_menu.h"

namespace quorvel {

// The server's release notes and news, on two tabs.
class ui_news : public Sheet {
 public:
  ui_news();

  // Shows the first tab.
  void SetNews(std::optional<ServerCfg> cfg);
  void SetTab(int idx);
  void Open() { Present(); }
  void Close() { Dismiss(); }

 private:
  ui_tabs& m_tabs;
  ScrollText& m_content;
  std::optional<ServerCfg> m_cfg;
};

}  // namespace quorvel
