/*
 * Shows release notes or news under two tabs, from a config handed in by the owner. Choosing a tab
 * builds its whole text anew.
 */
#include "menus/panels/news.h"

#include "core/services/release_version.h"

namespace quorvel {
namespace {

constexpr int kReleaseTab = 0, kNewsTab = 1;

}  // namespace

ui_news::ui_news()
    : Sheet(LANG::str("MENU_NEWS"), [this] { Close(); }),
      m_tabs(panel.Add<ui_tabs>("tabs")),
      m_content(panel.Add<ScrollText>("content")) {
  m_tabs.Extent(theme::kButtonHeight);
  m_tabs.OnTab = [this](int idx) { SetTab(idx); };
  m_tabs.Init({{LANG::str("RELEASE_LIST")}, {LANG::str("NEWS")}});
}

void ui_news::SetNews(std::optional<ServerCfg> cfg) {
  m_cfg = std::move(cfg);
  // Goes through the tabs, so that the marked tab and the text agree.
  m_tabs.OnTabClick(kReleaseTab);
}

// Without a config the text stays empty, which also clears what was shown before.
void ui_news::SetTab(int idx) {
  std::string text;
  if (m_cfg && idx == kReleaseTab) {
    for (const ServerReleaseNotes& note : m_cfg->releasenotes) {
      const std::string release = LANG::format("NEWS_RELEASE", ReleaseVersion::DotVersionOf(note.exver));
      text += Format("{0}\n{1}\n\n", release, note.content);
    }
  } else if (m_cfg && idx == kNewsTab) {
    for (const ServerNews& item : m_cfg->news) {
      // Items of other types are left out.
      if (item.type == "normal") text += item.content + "\n\n";
    }
  }
  m_content.SetText(std::move(text));
}

}  // namespace quorvel
