/*
 * Edits a copy of an officer, so that discarding needs no undoing. The controls are built once and
 * have two links to m_hero: a handler that writes the player's input into it, and a binding that
 * shows its value. Code that changes the hero by other means, such as a chooser or the reroll,
 * calls Refresh afterwards to run the bindings. The page is reused: Open loads a hero and waits
 * until the page is hidden, which Close does after a successful save or deletion or a confirmed
 * discard. Meanwhile Update shows the save button only while the fields are valid.
 */
#include "menus/officer_editor.h"

#include "core/store/datacenter.h"
#include "engine/base/numbers.h"
#include "engine/base/utf8.h"
#include "menus/custom_officers.h"
#include "ui/toolkit/editor_cities.h"
#include "ui/toolkit/table_cells.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

constexpr float kCaptionHeight = 13, kControlHeight = 22, kCaptionedHeight = kCaptionHeight + kControlHeight;
constexpr float kLandscapeHeight = 276;
constexpr std::size_t kLongestName = 4;
// Nine digits give at most 999,999,999, while a 32-bit int reaches 2,147,483,647.
constexpr std::size_t kLongestNumber = 9;  // so that neither it nor a year reckoned from it overflows
constexpr int kBestAbility = 99, kUsualAbility = 50, kUsualLike = 75;

const DataFix& Tables() { return *Datacenter::Instance().fix; }

// A caption, with room under it for a control.
Column& AddCaptioned(Node& parent, const char* caption_key) {
  Column& column = parent.Add<Column>("captioned");
  AddText(column, "caption", LANG::str(caption_key), theme::kCaption).Extent(kCaptionHeight);
  return column;
}

// A heading with the button that changes what follows it.
void AddHeading(Node& parent, const char* caption_key, const char* button, Action click) {
  constexpr float kButtonWidth = 64;
  Row& row = AddRow(parent, "heading", kControlHeight);
  AddText(row, "caption", LANG::str(caption_key), theme::kHeading);
  AddButton(row, button, LANG::str("EDITOR_CHANGE"), std::move(click)).Extent(kButtonWidth);
}

Grid& AddGrid(Node& parent, const char* name, int columns, float row_height, float gap = theme::kGap) {
  Grid& grid = parent.Add<Grid>(name, columns, Vec2{0, row_height}, Vec2{gap, 2});
  grid.Extent(kFit);
  return grid;
}

// The position in the list is the value that AddChoice stores in the hero, so the names must come
// in the order of their values, from zero and without gaps.
std::vector<std::string> Listed(int count, const std::function<std::string(int)>& name) {
  std::vector<std::string> options;
  options.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) options.push_back(name(i));
  return options;
}

// LifeSpan wants a whole hero, so a temporary one carries the class. The player sees years, but
// the hero keeps the class.
std::string LifeInYears(int life) { return std::to_string(cells::LifeSpan(DataHero{.life = life})); }

std::vector<std::string> Scale(int classes) {
  return Listed(classes, [](int value) { return std::to_string(value); });
}

}  // namespace

ui_heroeditor::ui_heroeditor()
    : MenuPage(LANG::str("MENU_OFFICERS"), Step(&ui_heroeditor::Discard)),
      m_ui_selectface(Add<ui_selectface>("portrait_chooser")),
      m_list(Add<ui_listv3>("picker", Insets{}, Insets{})) {
  m_btn_delete = &AddIconButton(bar.extras, "delete", "delete", Step(&ui_heroeditor::Delete));

  Panel& panel = body.Add<Panel>("form", "theme/panel", 6);
  body.align = kCentre;
  panel.OnOrientation([&panel](bool portrait) { panel.Extent(portrait ? 0 : kLandscapeHeight); });
  Box& halves = AddTurningBox(panel.Add<ScrollView>("scroller", 0, Insets{2, 0}).content, "halves", 6);
  Column& person = halves.Add<Column>("person", 2);
  Column& arts = halves.Add<Column>("arts", 2);
  halves.OnOrientation([&halves, &person, &arts](bool portrait) {
    halves.spacing = portrait ? theme::kGap : 2 * theme::kPadding;
    person.spacing = arts.spacing = portrait ? 2 : theme::kPadding + theme::kGap;
    person.extent = arts.extent = portrait ? kFit : 0;
  });
  BuildIdentity(person);
  BuildAbilities(person);
  BuildNature(person);
  BuildSkills(arts);
  BuildFormations(arts);

  // The reason lies under the button, and shows when that is hidden.
  Node& last = panel.Add("last").Extent(theme::kButtonHeight);
  AddText(last, "why_not", LANG::str("EDITOR_INVALID"), theme::kCaption, kCentre).Fill({theme::kGap, 1});
  m_btn_ok = &AddMainButton(last, "ok", LANG::str("EDITOR_SAVE"), WithSound([this] { Save(); }));
  m_btn_ok->Fill();
  // The page is built hidden and waits for Open.
  Close();
}

// The step runs as a routine of this page, so that Close can stop it while it still waits for a
// dialog.
Action ui_heroeditor::Step(Task<> (ui_heroeditor::*step)()) {
  return WithSound([this, step] { StartRoutine([&] { return (this->*step)(); }); });
}

void ui_heroeditor::BuildIdentity(Node& parent) {
  constexpr Vec2 kFace = theme::kPortraitSize * 0.9f;
  constexpr float kMark = 12, kWideShare = 2;
  Row& row = AddRow(parent, "identity", kFace.y);
  auto& head = row.Add<ui_headimg>("portrait");
  head.Extent(kFace.x);
  head.on_click = Step(&ui_heroeditor::PickPortrait);
  AddIcon(head, "edit").Place(kBottomRight, {-2, 2}, {kMark, kMark});
  // Shows the new face when PickPortrait has changed the id and refreshed.
  bindings_.push_back([this, &head] { head.SetFaceId(m_hero.faceid); });

  Column& fields = row.Add<Column>("fields", 2);
  Row& first = AddRow(fields, "first", kCaptionedHeight);
  Row& second = AddRow(fields, "second", kCaptionedHeight);

  m_input_name = &AddInputField(AddCaptioned(first, "NAME"), "name");
  m_input_name->Extent(kControlHeight);
  m_input_name->on_changed = [this](const std::string& text) {
    // The hero gets the name while it is typed. The guard keeps Refresh from writing back the text
    // it has just put in.
    if (!refreshing_) m_hero.SetName(text);
  };
  m_input_name->on_end_edit = [this](const std::string& text) {
    // The limit counts characters, not bytes: decoding first keeps a Chinese character of three
    // bytes whole, and five of them become four. Setting the field reports a change in turn, which
    // brings the shortened name to the hero.
    m_input_name->SetValue(EncodeUtf8(DecodeUtf8(text).substr(0, kLongestName)));
  };
  bindings_.push_back([this] { m_input_name->SetValue(m_hero.Name()); });

  Dropdown& sex =
      AddDropdown(AddCaptioned(first, "EDITOR_SEX"), "sex", {LANG::str("EDITOR_MALE"), LANG::str("EDITOR_FEMALE")});
  sex.Extent(kControlHeight);
  // The index follows the order of the options above: 0 is male, 1 is female.
  sex.on_changed = [this](int index) { m_hero.female = index == 1; };
  bindings_.push_back([this, &sex] { sex.SetValue(m_hero.female ? 1 : 0); });

  // These two are kept as members because CheckHeroValid reads their text.
  m_input_age = &AddYears(second, "age", "EDITOR_AGE", &DataHero::byear);
  m_input_appear = &AddYears(second, "appear", "APPEAR", &DataHero::ayear);
  AddChoice(second, "city", "CITY", Listed(kEditorCityCount, HeroEditorCity), &DataHero::cityid);
  // AddChoice returns nothing, so the column it has just added is fetched as the last child, to
  // give the city more width than the years.
  second.Children().back()->Flex(kWideShare);
}

void ui_heroeditor::BuildAbilities(Node& parent) {
  const struct {
    const char *name, *caption_key;
    int DataHero::*value;
  } abilities[] = {{"wu", "WU", &DataHero::wu},
                   {"zhi", "ZHI", &DataHero::zhi},
                   {"zheng", "ZHENG", &DataHero::zheng},
                   {"mei", "MEI", &DataHero::mei}};
  Row& row = AddRow(parent, "abilities", kCaptionedHeight);
  row.align = kBottom;
  for (const auto& ability : abilities) {
    InputField& field = AddNumber(row, ability.name, ability.caption_key, ability.value);
    field.on_end_edit = [this, &field, value = ability.value](const std::string& text) {
      // Corrected when the editing ends, not at each key, so that a number can be typed digit by
      // digit. 250 becomes 99, 0 becomes 1, and text that is no number becomes 50; the field then
      // shows what was taken.
      m_hero.*value = std::clamp(ParseNumber(text).value_or(kUsualAbility), 1, kBestAbility);
      field.SetValue(std::to_string(m_hero.*value));
    };
  }
  // The new values go straight into the hero, past the fields, so these must be refreshed to show
  // them.
  AddIconButton(row, "reroll", "refresh", WithSound([this] {
                  Gen4Value(m_hero, GameRandom());
                  Refresh();
                }))
      .Extent(theme::kButtonHeight, kControlHeight);
}

void ui_heroeditor::BuildNature(Node& parent) {
  Grid& grid = AddGrid(parent, "nature", 4, kCaptionedHeight);
  AddChoice(grid, "courage", "YONGMENG", Scale(kYongmengClasses), &DataHero::yongmeng);
  AddChoice(grid, "calm", "LENJING", Scale(kLenjingClasses), &DataHero::lenjing);
  AddChoice(grid, "character", "KIND", Scale(kKindClasses), &DataHero::kind);
  AddChoice(grid, "honour", "YIQI", Scale(kYiqiClasses), &DataHero::yiqi);
  AddChoice(grid, "ambition", "YEXIN", Scale(kYexinClasses), &DataHero::yexin);
  AddChoice(grid, "life", "LIFE_VAL", Listed(kLifeClasses, LifeInYears), &DataHero::life);
  InputField& like = AddNumber(grid, "affinity", "LIKE", &DataHero::like);
  like.on_end_edit = [this, &like](const std::string& text) {
    // Text that is no number becomes 75, and the field is set again to show it.
    m_hero.like = ParseNumber(text).value_or(kUsualLike);
    like.SetValue(std::to_string(m_hero.like));
  };
}

void ui_heroeditor::BuildSkills(Node& parent) {
  AddHeading(parent, "SKILL", "skills", Step(&ui_heroeditor::PickSkills));
  Grid& grid = AddGrid(parent, "skill_names", 3, theme::kRowHeight, 2);
  for (std::size_t i = 0; i < kSkillLevels; ++i) {
    Text& name =
        AddText(grid.Add<Image>("plate", "theme/inset"), Format("skill_{0}", i + 1), "", theme::kCell, kCentre);
    name.Fill({2, 0});
    bindings_.push_back(
        [this, &name, i] { name.text = i < m_hero.skills.size() ? Tables().GetSkillString(m_hero.skills[i]) : ""; });
  }
}

void ui_heroeditor::BuildFormations(Node& parent) {
  constexpr float kUnknownAlpha = 0.4f, kDiagram = 20, kNameHeight = 12;
  AddHeading(parent, "ZHENXING", "formations", Step(&ui_heroeditor::PickFormations));
  Grid& grid = AddGrid(parent, "formation_pictures", 4, kDiagram + kNameHeight, 1);
  for (const int id : Tables().GetSysFormatList()) {
    const FormatInfo* formation = Tables().formats.Find(id);
    Column& cell = grid.Add<Column>(Format("formation_{0}", id));
    auto& diagram = cell.Add<ui_formatimg>("diagram");
    diagram.Extent(kDiagram, kDiagram);
    diagram.Init(formation);
    Text& name = AddText(cell, "caption", formation->Name(), theme::kSmall, kCentre);
    name.wrap = false;
    name.ellipsis = true;
    // The cells stay as they are for all officers; a refresh only greys and fades the formations
    // that this one does not know.
    bindings_.push_back([this, &cell, id] {
      const bool known = m_hero.CheckZhenxingAvalid(id);
      ui_tool::setUIGray(cell, !known);
      cell.alpha = known ? 1 : kUnknownAlpha;
    });
  }
}

// Only shows the number. The caller adds the handler that writes it back, since abilities,
// affinity and years treat bad input differently.
InputField& ui_heroeditor::AddNumber(Node& parent, const char* name, const char* caption_key, int DataHero::*value) {
  InputField& field = AddInputField(AddCaptioned(parent, caption_key), name, InputField::Kind::Integer);
  field.Extent(kControlHeight);
  field.character_limit = kLongestNumber;
  bindings_.push_back([this, &field, value] { field.SetValue(std::to_string(m_hero.*value)); });
  return field;
}

InputField& ui_heroeditor::AddYears(Node& parent, const char* name, const char* caption_key, int DataHero::*value) {
  InputField& field = AddNumber(parent, name, caption_key, value);
  field.on_changed = [this, value](const std::string& text) {
    // Text that is no number leaves the last good year in the hero: deleting 184 digit by digit
    // stores 18, then 1, and the empty field keeps 1. The save button is hidden meanwhile, so that
    // leftover is not saved.
    m_hero.*value = ParseNumber(text).value_or(m_hero.*value);
  };
  return field;
}

void ui_heroeditor::AddChoice(Node& parent, const char* name, const char* caption_key, std::vector<std::string> options,
                              int DataHero::*value) {
  Dropdown& choice = AddDropdown(AddCaptioned(parent, caption_key), name, std::move(options));
  choice.Extent(kControlHeight);
  choice.on_changed = [this, value](int index) {
    // Without this, opening an officer would play the click sound for the dropdowns being filled.
    if (refreshing_) return;
    PlayEffect(EFFECT::BTN);
    m_hero.*value = index;
  };
  bindings_.push_back([this, &choice, value] { choice.SetValue(m_hero.*value); });
}

// Takes the hero by value, so the caller's record stays untouched while he is edited. The caller
// resumes in the frame after the page is found hidden.
Task<> ui_heroeditor::Open(DataHero hero) {
  m_hero = std::move(hero);
  // An officer who is not in the store yet has nothing to delete.
  m_btn_delete->SetActive(Datacenter::Instance().m_customHeros.heros.Contains(m_hero.id));
  Raise(*this);
  Refresh();
  while (ActiveSelf()) co_await NextFrame();
}

void ui_heroeditor::Close() {
  // Comes first, so that no step still waiting for a window resumes and changes the hero. Open
  // runs in a routine of the menu that called it, so it is not stopped here and sees the page
  // hidden.
  StopAllRoutines();
  m_ui_selectface.Dismiss();
  m_list.Close();
  m_confirm.Close();
  SetActive(false);
}

// The bindings read only m_hero, so their order does not matter. Handlers that ignore the flag
// merely write back the value they were just given.
void ui_heroeditor::Refresh() {
  refreshing_ = true;
  for (const Binding& show : bindings_) show();
  refreshing_ = false;
}

// Asks the fields, not the hero, because a year that cannot be read never reaches him. A name such
// as "A B" fails for its space. Abilities need no check, as they are corrected when their editing
// ends.
bool ui_heroeditor::CheckHeroValid() const {
  const std::string name = m_input_name->Value();
  return !name.empty() && name.find_first_of(" ?") == name.npos && ParseNumber(m_input_age->Value()) &&
         ParseNumber(m_input_appear->Value());
}

Task<> ui_heroeditor::PickPortrait() {
  const std::optional<int> number = co_await m_ui_selectface.Open();
  if (!number) co_return;
  // Portrait 7 becomes "def:7". Cancelling returns above and keeps the old face.
  m_hero.faceid = Format("def:{0}", *number);
  Refresh();
}

Task<> ui_heroeditor::PickSkills() {
  // The equal bounds ask for exactly as many skills as there are plates.
  m_list.Show(Listv3Helper::FromSkilllist(), kSkillLevels, kSkillLevels);
  m_list.SetTitle(LANG::format("EDITOR_PICK_SKILLS", kSkillLevels));
  const std::optional<std::vector<int>> rows = co_await m_list.Choice();
  if (!rows) co_return;
  m_hero.skills.clear();
  // Rows count from 0 and skills from 1, so row 0 is skill 1. This holds only while the list shows
  // the skills in the order of their numbers.
  for (const int row : *rows) m_hero.skills.push_back(SKILL{row + 1});
  Refresh();
}

Task<> ui_heroeditor::PickFormations() {
  const std::vector<int> all = Tables().GetSysFormatList();
  m_list.Show(Listv3Helper::FromFormatlist(all), kCustomFormations, kCustomFormations);
  m_list.SetTitle(LANG::format("EDITOR_PICK_FORMATIONS", kCustomFormations));
  const std::optional<std::vector<int>> rows = co_await m_list.Choice();
  if (!rows) co_return;
  std::vector<int> chosen;
  // A row is a position in the list, not an id, so it is looked up in the same vector that filled
  // the list.
  for (const int row : *rows) chosen.push_back(all[row]);
  TeachFormations(m_hero, chosen);
  Refresh();
}

Task<> ui_heroeditor::Delete() {
  const bool sure = co_await m_confirm.Open(LANG::format("EDITOR_SURE_TO_DELETE", m_hero.ToColorStr()));
  if (!sure) co_return;
  // If writing fails, the page stays open with the hero as he is, and the player can try again.
  DeleteCustomOfficer(m_hero.id) ? Close() : Tell("MSG_WRITE_FAILED");
}

Task<> ui_heroeditor::Discard() {
  const bool sure = co_await m_confirm.Open(LANG::str("EDITOR_SURE_TO_DISCARD"));
  if (sure) Close();
}

void ui_heroeditor::Save() { StoreCustomOfficer(m_hero) ? Close() : Tell("MSG_WRITE_FAILED"); }

}  // namespace quorvel
