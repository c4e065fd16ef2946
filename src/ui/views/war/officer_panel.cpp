/*
 * The panel builds its widgets once, empty and hidden, and `Show` fills them for one officer at a
 * time. The constructor lays out the head, the figures and a fixed number of formation and skill
 * slots, keeping pointers to the texts and pictures that change. `Show` then writes every one of
 * those again, so nothing of the previous officer remains. The biography text is kept in `legend`,
 * because its button opens it only later, at a tap.
 */
#include "ui/views/war/officer_panel.h"

#include "core/records/display_names.h"
#include "core/store/datacenter.h"
#include "ui/toolkit/table_cells.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {
namespace {

constexpr int kFormationSlots = 6;
constexpr float kSmallLine = 12.5f;

}  // namespace

// Changes the style of what `AddStat` builds. It relies on the value's parent having a `Text`
// named "caption": the result of `Find` is used without a check, so that name has to stay the same
// in both places.
Text& AddSmallStat(Node& parent, std::string name, std::string_view key, Vec2 align) {
  Text& value = AddStat(parent, std::move(name), LANG::str(key));
  value.align = align;
  value.style = theme::kSmall;
  value.wrap = false;
  value.ellipsis = true;
  static_cast<Text*>(value.Parent()->Find("caption"))->style = theme::kSmallCaption;
  return value;
}

l1_ui_heroinfo::l1_ui_heroinfo() : Panel("theme/panel", {7, 6}) {
  spacing = 1;
  OnOrientation([this](bool portrait) {
    Place(kTopLeft, {}, {portrait ? kPortraitReference.x : ui_listv3::kRoomBeside, ui_listv3::kRoomAbove});
  });
  on_click = [this] { Close(); };
  BuildHead();
  BuildFigures();
  BuildSlots();
  Close();
}

void l1_ui_heroinfo::BuildHead() {
  Row& top = AddRow(*this, "top", theme::kPortraitSize.y);
  m_herohead = &top.Add<ui_headimg>("head");
  m_herohead->Extent(theme::kPortraitSize.x);
  // Both the biography view and `legend` are read at the tap, not here, so the owner can set
  // `m_ui_personal` after construction. `Show` hides the button while that pointer is null.
  m_btn_personal = &AddIconButton(*m_herohead, "biography", "scroll", [this] { m_ui_personal->Open(legend); });
  m_btn_personal->Place(kBottomLeft, {}, {22, 22});

  Column& facts = top.Add<Column>("facts");
  Row& title = AddRow(facts, "title", 17);
  m_name = &AddText(title, "name", "", theme::kTitle);
  m_has_item = &AddIcon(title, "weapon", 12);
  m_state = &AddText(title, "state", "", theme::kCaption, kRight);
  m_state->Extent(kFit);

  // Each call adds a new row. Stats that share a line therefore keep the returned reference, as
  // `place` does for city and post, while faction and office have a line each.
  const auto line = [&]() -> Row& { return facts.Add<Row>("line", 6); };
  m_groupname = &AddSmallStat(line(), "faction", "GROUP");
  m_level = &AddSmallStat(line(), "office", "GUANZHI");
  Row& place = line();
  m_cityname = &AddSmallStat(place, "city", "AT");
  m_dandang = &AddSmallStat(place, "post", "UI_POST");
  Row& person = line();
  m_zhong = &AddSmallStat(person, "loyalty", "ZHONG");
  m_nianling = &AddSmallStat(person, "age", "UI_AGE");
  Row& record = line();
  m_yongming = &AddSmallStat(record, "merit", "YONGMING");
  m_jinyan = &AddSmallStat(record, "experience", "EXP");
}

void l1_ui_heroinfo::BuildFigures() {
  Grid& grid = Add<Grid>("figures", 4, Vec2{0, kSmallLine}, Vec2{5, 0});
  grid.Extent(kFit);
  m_wu = &AddSmallStat(grid, "might", "WU");
  m_zhi = &AddSmallStat(grid, "wits", "ZHI");
  m_zheng = &AddSmallStat(grid, "politics", "ZHENG");
  m_meili = &AddSmallStat(grid, "charm", "MEI");
  m_shibing = &AddSmallStat(grid, "soldiers", "SHIBING");
  m_xunlian = &AddSmallStat(grid, "training", "XUNLIAN");
  m_shiqi = &AddSmallStat(grid, "morale", "SHIQI");
  m_qili = &AddSmallStat(grid, "energy", "UI_ENERGY");
}

void l1_ui_heroinfo::BuildSlots() {
  Row& formations = Add<Row>("formations", 1);
  // The number of slots is fixed: a seventh known formation has no place here, and the slots of an
  // officer who knows fewer are greyed by `ShowSlots`.
  for (int i = 0; i < kFormationSlots; ++i) {
    Image& slot = formations.Add<Image>(Format("formation_{0}", i), "theme/inset");
    auto& diagram = slot.Add<ui_formatimg>("diagram");
    diagram.Place(kTop, {0, -2}, {16, 16});
    // Room for a name of two words on two lines; a long single word shrinks rather than breaks.
    Text& caption = AddText(slot, "name", "", theme::kSmall, kCentre);
    caption.style.least_size = 7;
    caption.DockBottom(20, {1, 0, 1, 1});
    caption.ellipsis = true;
    m_zhenxings.push_back({&slot, &diagram, &caption});
  }
  Grid& skills = Add<Grid>("skills", 3, Vec2{0, kSmallLine}, Vec2{1, 1});
  skills.Extent(kFit);
  for (int i = 0; i < kSkillLevels; ++i) {
    Image& slot = skills.Add<Image>(Format("skill_{0}", i), "theme/row_header");
    m_skills.push_back(&AddText(slot, "name", "", theme::kSmall, kCentre));
    m_skills.back()->Fill({2, 0});
  }
}

void l1_ui_heroinfo::Show(const DataHero& hero) {
  // Looked up before the button's state is set, since an officer without a biography gets no
  // button.
  legend = Datacenter::Instance().GetPersonal(hero);
  m_btn_personal->SetActive(m_ui_personal && !legend.empty());
  SetActive(true);
  m_herohead->SetHeroId(hero.id);
  m_has_item->SetActive(!hero.items.empty());
  // One who waits to come of age in a later story may not be born yet.
  const int age = CurrentStory().GetHeroAge(hero);
  // Pairs each text with its value, so a new figure needs a widget and one line here. Loyalty is a
  // dash for a faction's master and for an officer without a faction.
  const std::pair<Text*, cells::Cell> lines[] = {
      {m_name, hero.Name()},
      {m_state, GetStateString(hero.state)},
      {m_groupname, cells::RulerName(hero.group)},
      {m_cityname, cells::NameOf(hero.city)},
      {m_level, cells::OfficeName(hero, "--")},
      {m_dandang, GetDandangString(hero.dandang)},
      {m_zhong, hero.group && !hero.isMaster() ? std::to_string(hero.zhong) : "-"},
      {m_nianling, age >= 0 ? cells::Cell(age) : cells::Cell("-")},
      {m_yongming, hero.yongming},
      {m_jinyan, hero.exp},
      {m_wu, hero.WU_UI()},
      {m_zhi, hero.ZHI_UI()},
      {m_zheng, hero.ZHENG_UI()},
      {m_meili, hero.MEI_UI()},
      {m_shibing, hero.soldier},
      {m_xunlian, hero.xunlian},
      {m_shiqi, hero.shiqi},
      {m_qili, hero.qili},
  };
  for (const auto& [text, value] : lines) text->text = value.m_text;
  ShowSlots(hero);
}

void l1_ui_heroinfo::ShowSlots(const DataHero& hero) {
  // Goes through the slots rather than the officer's list, so that those left over are emptied.
  // With two known formations, slots 0 and 1 are filled and slots 2 to 5 get a null formation and
  // turn grey.
  for (std::size_t i = 0; i < m_zhenxings.size(); ++i) {
    const FormatInfo* formation = i < hero.formatlist.size() ? cells::Formation(hero.formatlist[i]) : nullptr;
    m_zhenxings[i].diagram->Init(formation);
    m_zhenxings[i].name->text = cells::NameOf(formation);
    ui_tool::setUIGray(*m_zhenxings[i].slot, !formation);
  }
  for (int i = 0; i < std::ssize(m_skills); ++i) {
    const bool unlocked = i < hero.skill_valid && i < std::ssize(hero.skills);
    m_skills[i]->text = unlocked ? cells::SkillInSlot(hero, i) : "??";
    // `m_skills` holds only the captions; the picture to be greyed is the caption's parent.
    ui_tool::setUIGray(*m_skills[i]->Parent(), !unlocked);
  }
}

}  // namespace quorvel
