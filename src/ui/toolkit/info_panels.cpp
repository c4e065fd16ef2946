#include "ui/toolkit/info_panels.h"

#include <nlohmann/json.hpp>

#include "core/services/help_pages.h"
#include "core/services/release_version.h"
#include "core/storage/game_db.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/refs.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {
namespace {

constexpr const char* kTopicTemplate = "prefabs/common/Button_helppage";
constexpr int kEventCaptionSeconds = 8;

std::string WithLineBreaks(std::string text) {
  constexpr std::string_view kEscaped = "\\r\\n";
  for (std::size_t at = 0; (at = text.find(kEscaped, at)) != text.npos;) text.replace(at, kEscaped.size(), "\n");
  return text;
}

std::string TopicText(const std::string& title, const Json& topic) {
  if (!topic.is_object()) {
    LogWarning("the help topic " + title + " is not an object");
    return {};
  }
  std::string text;
  for (const auto& entry : topic.items()) {
    const Json& value = entry.value();
    text += ColourText(theme::kGold, entry.key()) + "\n";
    text += (value.is_string() ? value.get<std::string>() : WriteJson(value)) + "\n\n";
  }
  return text;
}

}  // namespace

ui_commonInfo::ui_commonInfo() : m_text_content(Add<ScrollText>("content")) {
  PlaceBesideTable(*this);
  close();
}

void ui_commonInfo::open(std::string text) {
  SetActive(true);
  m_text_content.SetText(std::move(text));
}

ui_personal::ui_personal() : m_txt_content(panel.Add<ScrollText>("content")) {
  _instance = this;
  m_txt_content.Extent(200);
  Row& row = AddRow(panel, "buttons");
  m_btn_prev = &AddIconButton(row, "previous", "arrow_left", [this] { ShowPage(m_page - 1); });
  m_text_pages = &AddText(row, "pages", "", theme::kBody, kCentre);
  m_btn_next = &AddIconButton(row, "next", "arrow_right", [this] { ShowPage(m_page + 1); });
  AddMainButton(row, "ok", LANG::str("UI_OK"), [this] { Close(); }).Flex(2);
}

ui_personal::~ui_personal() {
  if (_instance == this) _instance = nullptr;
}

void ui_personal::Open(const Biography& biography) {
  constexpr std::pair<const char*, const char*> kSections[] = {
      {"演義:\n", "YanYi"}, {"歷史:\n", "LiShi"}, {"評價:\n", "PingJia"}, {"年表:\n", "NianBiao"}, {"其它:\n", "Qita"}};
  const auto value = [&](const char* key) { return biography.contains(key) ? biography.at(key) : ""; };
  pages_.clear();
  for (const auto& [label, key] : kSections) {
    pages_.push_back(
        WithLineBreaks(Format("\n<size=16>{0}</size>\n\n{1}{2}\n\n", value("XingMing"), label, value(key))));
  }
  ShowPage(0);
}

void ui_personal::Open(std::string text) {
  pages_ = {std::move(text)};
  ShowPage(0);
}

void ui_personal::ShowPage(int page) {
  Present();
  const int count = static_cast<int>(pages_.size());
  m_page = std::clamp(page, 0, count - 1);
  m_txt_content.SetText(pages_[m_page]);
  m_text_pages->text = Format("{0}/{1}", m_page + 1, count);
  ui_tool::setButtonState(*m_btn_prev, m_page > 0);
  ui_tool::setButtonState(*m_btn_next, m_page < count - 1);
}

ui_event::ui_event(ui_sysinfo& system_line)
    : m_uisysinfo(system_line),
      m_backdrop(Add<Image>("backdrop", "theme/backdrop")),
      m_eventimage(Add<Image>("picture")) {
  Fill();
  m_backdrop.Fill().SetActive(false);
  m_backdrop.fit = Image::Fit::Cover;
  m_eventimage.Fill().SetActive(false);
  // The picture is wider than a portrait screen: whole there, so that its title is not cut.
  OnOrientation([this](bool portrait) { m_eventimage.fit = portrait ? Image::Fit::Contain : Image::Fit::Cover; });
}

void ui_event::Show(EVENT_ID event) {
  if (event != EVENT_ID::PLAYER_WIN) return LogError(Format("no picture for event {0}", event));
  m_eventimage.sprite = Sprite::Load("event/victory");
  m_backdrop.SetActive(true);
  m_eventimage.SetActive(true);
}

Task<> ui_event::Show(EVENT_ID, std::string caption) {
  m_uisysinfo.ShowSysInfo(std::move(caption), kEventCaptionSeconds);
  co_await WaitSeconds(kEventCaptionSeconds);
  Close();
}

void ui_event::Close() {
  StopAllRoutines();
  m_uisysinfo.CloseSysInfo();
  m_backdrop.SetActive(false);
  m_eventimage.SetActive(false);
}

ui_helper::ui_helper() : Page(LANG::str("UI_HELP"), [this] { Close(); }) {
  m_scrollview2 = &AddList(body, "topics");
  m_textdetail = &body.Add<ScrollText>("detail");
  OnOrientation([this](bool portrait) {
    body.vertical = portrait;
    m_scrollview2->Extent(portrait ? 118 : 140);
  });
  Close();
}

void ui_helper::Open() {
  ListTopics();
  Raise(*this);
}

void ui_helper::ListTopics() {
  m_scrollview2->content.DestroyChildren();
  const Json document = GameDB::GetHelperDoc();
  m_textdetail->SetText(LANG::str(document.is_object() ? "UI_HELP_CHOOSE" : "UI_HELP_MISSING"));
  int index = 0;
  for (const HelpPage& topic : HelpPages(document, ReleaseVersion::GetLanguageStr())) {
    auto* button = dynamic_cast<Button*>(Stage::Current().Instantiate(kTopicTemplate, m_scrollview2->content));
    if (!button) return;
    button->name = Format("topic_{0}", index++);
    button->label.text = topic.title;
    button->on_click = [this, button, text = TopicText(topic.title, *topic.page)] { ShowTopic(*button, text); };
  }
}

void ui_helper::ShowTopic(Button& button, const std::string& text) {
  for (Node* topic : m_scrollview2->content.Children()) {
    static_cast<Button*>(topic)->SetSkin(theme::RowButton(topic == &button));
  }
  m_textdetail->SetText(text);
}

void RegisterToolkitTemplates(Stage& stage) {
  stage.RegisterTemplate(kTopicTemplate, [](Node& parent) -> Node& {
    return parent.Add<Button>("topic", theme::RowButton(false)).Extent(22);
  });
}

}  // namespace quorvel
