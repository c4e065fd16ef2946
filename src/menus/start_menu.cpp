/*
 * Builds the start screen and keeps it in step with the server's configuration, which may be
 * absent. The constructor lays out the buttons first and the panels after them; this works because
 * the button callbacks read the panel pointers only when tapped. `Start` then asks for privacy
 * consent if needed and starts `FollowLanguage`, which refills the news and links when a new
 * configuration arrives. Choosing a language reloads the whole scene.
 */
#include "menus/start_menu.h"

#include "core/services/ads.h"
#include "core/services/misc.h"
#include "core/services/preference.h"
#include "core/services/release_version.h"
#include "engine/platform/system.h"
#include "menus/menu_parts.h"
#include "menus/panels/entry.h"

namespace quorvel {
namespace {

constexpr float kEdge = 6;

// Each in its own tongue, in the order of `Translate::LANGUAGE`.
constexpr struct {
  const char *name, *flag;
} kLanguages[] = {
    {"中文", "language_zh"}, {"English", "language_en"}, {"日本語", "language_jp"}, {"한국어", "language_kr"}};

const std::optional<ServerCfg>& Configuration() { return ReleaseVersion::Instance().cfg; }

void Quit() { Stage::Current().RequestQuit(); }

void Continue() {
  // Both flags must be set before the scene changes, because the constructor of `SaveLoad` reads
  // them for its title, its Back button and the look of its cells.
  SaveLoadEntry::m_isSave = false;
  SaveLoadEntry::m_fromStart = true;
  Misc::LoadScene("loadgame");
}

// An empty text is blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

StartScene::StartScene() {
  Fill();
  AddTitlePicture(*this);
  AddMainButtons();
  AddLanguagePicker();
  AddSmallButtons();

  m_ui_news = &Add<ui_news>("news_panel");
  m_ui_news->SetNews(Configuration());
  m_panel_feedback = &Add<FeedbackForm>("feedback_panel");
  m_panel_more = &Add<Sheet>("more_panel", LANG::str("MENU_MORE"), [this] { m_panel_more->Dismiss(); });
  // Needs `m_panel_more`, into which `InitMore` puts its list. Without a configuration the list is
  // not made until `FollowLanguage` brings one.
  if (Configuration()) InitMore(Configuration()->morelist);
  BuildPrivacyPanel();
  m_uiconfirm = &Add<ui_confirm>("confirm");
}

void StartScene::AddMainButtons() {
  constexpr float kWidth = 136, kHeight = 28, kAboveBottom = 62, kIconInset = 9, kIcon = 14;
  Column& column = Add<Column>("modes", 6);
  column.Place(kBottom, {0, kAboveBottom}, {kWidth, 0}).fit_height = true;
  const auto dress = [&](Button& button, const std::string& icon) -> Button& {
    button.Extent(kHeight);
    // The inset of 9 + 14 = 23 keeps the label clear of the icon, which starts at 9 and is 14
    // wide.
    button.label.Fill({kIconInset + kIcon, 1});
    AddIcon(button, icon).Place(kLeft, {kIconInset, 0}, {kIcon, kIcon});
    return button;
  };
  dress(AddMainButton(column, "new_game", LANG::str("MENU_NEW_GAME"), LeadTo("gamemode")), "war");
  dress(AddButton(column, "continue", LANG::str("MENU_CONTINUE"), WithSound(Continue)), "scroll");
  dress(AddButton(column, "officer_editor", LANG::str("MENU_OFFICERS"), LeadTo("newhero")), "officer");
  // The multiplayer button is shown only if a configuration is present and allows it.
  dress(AddButton(column, "multiplayer", LANG::str("MENU_MULTIPLAYER"), LeadTo("multiplayl1")), "people")
      .SetActive(Configuration() && Configuration()->multiplay);
}

void StartScene::AddLanguagePicker() {
  constexpr Vec2 kFlag{24, 18};
  constexpr float kWidth = 100;
  // Limits the index to the table: with four entries, a language numbered 5 would be shown as
  // entry 3, the last one, instead of reading past the end.
  const int current = std::min<int>(static_cast<int>(Translate::Instance().Lang()), std::size(kLanguages) - 1);
  std::vector<std::string> names;
  for (const auto& language : kLanguages) names.push_back(language.name);

  Row& row = AddRow(*this, "language_row");
  row.Place(kTopRight, {-kEdge, -kEdge}, {kWidth, theme::kButtonHeight});
  // The badge of the current language opens the box too, since it looks like a part of it.
  auto& badge = row.Add<Button>("language_badge",
                                ButtonSkin{.normal = Sprite::Load(std::string("icons/") + kLanguages[current].flag)});
  badge.Extent(kFlag.x, kFlag.y);
  Dropdown& picker = AddDropdown(row, "language", std::move(names));
  badge.on_click = [&picker] { picker.on_click(); };
  // Set before `on_changed` is attached, so that this first value cannot count as a choice and
  // reload the scene.
  picker.SetValue(current);
  picker.on_changed = [](int index) {
    PlayEffect(EFFECT::BTN);
    // Comes before the reload, because the new scene looks up its texts while it is being built.
    Translate::Instance().SetLang(static_cast<Translate::LANGUAGE>(index));
    Misc::LoadScene("startscene");
  };
}

void StartScene::AddSmallButtons() {
  constexpr float kWidth = 58, kHeight = 22;
  Row& row = AddRow(*this, "extras");
  row.DockBottom(kHeight, kEdge);
  const auto add = [&](const char* name, const char* key, Action click) -> Node& {
    return AddButton(row, name, LANG::str(key), WithSound(std::move(click))).Extent(kWidth);
  };
  add("news", "MENU_NEWS", [this] { m_ui_news->Open(); });
  add("feedback", "MENU_FEEDBACK", [this] { m_panel_feedback->Open(); });
  add("privacy", "MENU_PRIVACY", [this] { m_pp_panel->Present(); });
  m_button_more = &add("more", "MENU_MORE", [this] { m_panel_more->Present(); });
  m_button_more->SetActive(Configuration() && !Configuration()->morelist.empty());
}

void StartScene::InitMore(const std::vector<ServerMore>& links) {
  // The list is made on the first call and kept; later calls only replace the buttons in it, so
  // the old links do not pile up.
  if (!m_links) m_links = &AddList(m_panel_more->panel, "links", theme::kGap);
  m_links->content.DestroyChildren();
  ScrollView& list = *m_links;
  for (int i = 0; i < std::ssize(links); ++i) {
    // The address is copied into the callback, since a new configuration may replace `links` while
    // the button exists. A blank one makes the button do nothing.
    const auto open = [url = links[i].url] {
      if (!IsBlank(url)) OpenPage(url);
    };
    AddButton(list.content, Format("link_{0}", i), links[i].title, WithSound(open)).label.ellipsis = true;
  }
}

void StartScene::BuildPrivacyPanel() {
  // Passing no Back action leaves only the two answers: agreeing hides the panel and stores the
  // consent, denying asks the stage to quit.
  m_pp_panel = &Add<Sheet>("privacy_panel", LANG::str("MENU_PRIVACY"), nullptr);
  m_pp_panel->panel.Add<ScrollText>("policy").text.text = PrivacyPolicyText();
  Row& answers = AddRow(m_pp_panel->panel, "answers");
  AddButton(answers, "deny", LANG::str("PRIVACY_DENY"), WithSound(Quit));
  AddMainButton(answers, "agree", LANG::str("PRIVACY_AGREE"), WithSound([this] {
                  m_pp_panel->Dismiss();
                  Preference::SetPrivacyPolicyAgreed(1);
                }));
}

void StartScene::Start() {
  SoundManager::Instance().PlayBG(BGM::TITLE, false);
  if (!Preference::PrivacyPolicyAgreed()) m_pp_panel->Present();
  AdsManager::Instance().Init();
  StartRoutine([this] { return FollowLanguage(); });
}

Task<> StartScene::FollowLanguage() {
  const bool changed = co_await ReleaseVersion::Instance().FollowLanguage();
  // The lines below read the configuration without testing it, so they rely on a change being
  // reported only when there is one.
  if (!changed) co_return;
  m_ui_news->SetNews(Configuration());
  InitMore(Configuration()->morelist);
  m_button_more->SetActive(!Configuration()->morelist.empty());
}

void StartScene::Update() {
  if (Stage::Current().input().BackReleased()) StartRoutine([this] { return ShowQuit(); });
}

Task<> StartScene::ShowQuit() {
  const bool sure = co_await m_uiconfirm->Open(LANG::str("SURE_TO_QUIT"));
  if (sure) Quit();
}

}  // namespace quorvel
