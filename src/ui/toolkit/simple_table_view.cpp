/*
 * Turns lists of records into tables and lays out their columns for a view whose first column
 * stays in place. Each builder pairs captions with functions that read one cell from a record, and
 * passes them with a list of pointers to `Table`, which makes the model. Cells made by `Keyed`
 * carry a number to sort by; plain strings sort as text. `ui_listv2` then works only with the
 * titles and their widths.
 */
#include "ui/toolkit/simple_table_view.h"

#include "core/records/display_names.h"
#include "core/store/datacenter.h"
#include "ui/toolkit/editor_cities.h"
#include "ui/toolkit/table_cells.h"

namespace quorvel {
namespace {

using namespace cells;

constexpr float kNarrow = 32;

listv3_atom Header(std::string caption, float width = kNarrow) {
  return listv3_atom::CreateK(0, std::move(caption), width, ALIGN::LEFT);
}

const char* YesOrDash(bool yes) { return yes ? "是" : "-"; }
// The number is the sort key, so 9 comes before 10; as text, "10" would come before "9".
Cell Keyed(int number) { return {std::to_string(number), number}; }

template <typename Record>
auto KeyedField(int Record::*field) {
  // The member pointer is captured by value, because the closure is called after this function has
  // returned. Only plain `int` members fit; other figures need a lambda of their own.
  return [field](const Record& record) { return Keyed(record.*field); };
}

// Untitled columns at the end let the last real one scroll up to the first.
template <typename Record, typename List>
TableModel Table(const Columns<Record>& columns, int untitled, const List& records) {
  TableModel table = MakeTable(columns, records);
  // Only the titles grow. The 21 columns of `FromHerolist` with 2 untitled ones give 23 titles,
  // and `LayOutColumns` counts all of them when it works out how far the view can scroll.
  table->m_title.resize(columns.size() + untitled, Header(""));
  table->sort_ignores_tags = false;
  return table;
}

template <typename Figure>
auto KeyedSummary(Figure figure) {
  // `std::invoke` accepts a member pointer as well as a lambda, and the cast brings sizes and
  // other figures to the `int` that `Keyed` takes. A group without a summary gets a blank cell.
  return [=](const DataGroup& group) {
    const MetaGroup* summary = Summary(group);
    return summary ? Keyed(static_cast<int>(std::invoke(figure, *summary))) : Cell("");
  };
}

}  // namespace

// `header_count` is the number of columns visible at once, the fixed first one included.
ui_listv2::ui_listv2(int header_count) : TableViewBase({EFFECT::BTN, 17, 0.7f, false}), header_count_(header_count) {
  tab_place_.SetActive(false);
}

// With 23 titles and 5 slots, `last_offset` is 18. At `m_col_idx` 3 the slots show columns 0, 4,
// 5, 6 and 7. In the table of `FromHerolist` these want 48, 64, 32, 32 and 32; with a width of
// 200, the last is cut to the 24 that remain. A table with no more titles than slots cannot
// scroll, and one without titles gives an empty page.
TableViewBase::ColumnPage ui_listv2::LayOutColumns(float width) {
  const int count = static_cast<int>(m_celllist->m_title.size());
  ColumnPage page{{}, std::max(count - header_count_, 0)};
  for (int slot = 0; slot < std::min(header_count_, count) && width > 0; ++slot) {
    // The clamp keeps the last slot on the last title, even if `m_col_idx` is left over from a
    // longer table.
    const int column = slot == 0 ? 0 : std::min(m_col_idx, page.last_offset) + slot;
    // Clips a column to the room left. Once none is left the loop ends, so no column of zero width
    // is added.
    page.shown.push_back({column, std::min(m_celllist->m_title[column].m_width, width)});
    width -= page.shown.back().width;
  }
  return page;
}

TableModel listv2_celllist::FromHerolist(const std::vector<DataHero*>& herolist) {
  // The four abilities show their `_UI` text but sort by the plain value given as the key. "--" or
  // "-" stands where a hero has no faction, city, office or loyalty to show.
  const Columns<DataHero> columns = {
      {Header("姓名", 48), &DataHero::Name},
      {Header("勢力", 48), [](auto& h) { return RulerName(h.group, "--"); }},
      {Header("所在"), [](auto& h) { return NameOf(h.city, "--"); }},
      {Header("太守"), [](auto& h) { return YesOrDash(h.taishou); }},
      {Header("官職", 64), [](auto& h) { return OfficeName(h, "--"); }},
      {Header("身份"), [](auto& h) { return GetStateString(h.state); }},
      {Header("武力"), [](auto& h) { return Cell(h.WU_UI(), h.WU()); }},
      {Header("智力"), [](auto& h) { return Cell(h.ZHI_UI(), h.Zhi()); }},
      {Header("政治"), [](auto& h) { return Cell(h.ZHENG_UI(), h.Zheng()); }},
      {Header("魅力"), [](auto& h) { return Cell(h.MEI_UI(), h.Mei()); }},
      {Header("相性"), KeyedField(&DataHero::like)},
      {Header("勇猛"), KeyedField(&DataHero::yongmeng)},
      {Header("勇名", 52), KeyedField(&DataHero::yongming)},
      {Header("經驗", 52), KeyedField(&DataHero::exp)},
      {Header("忠誠"), [](auto& h) { return Loyalty(h, "-"); }},
      {Header("士氣"), KeyedField(&DataHero::shiqi)},
      {Header("訓練"), KeyedField(&DataHero::xunlian)},
      {Header("士兵", 52), KeyedField(&DataHero::soldier)},
      {Header("擔當"), [](auto& h) { return GetDandangString(h.dandang); }},
      {Header("行動"), [](auto& h) { return YesOrDash(h.acted); }},
      {Header("寶物"), [](auto& h) { return Format("{0}件", h.items.size()); }},
  };
  return Table(columns, 2, herolist);
}

TableModel listv2_celllist::FromL2Armylist(const ArmyList& armylist) {
  // Lists the heroes of the armies, so the columns are those of `FromHerolist`, and a change there
  // shows here too.
  return FromHerolist(LookUpAll(armylist, [](DataArmy* army) { return army->m_hero; }));
}

TableModel listv2_celllist::FromDataArmylist(const ArmyList& armylist) {
  // Each army must have its `m_hero`, as every column but the days until arrival reads through it.
  const Columns<DataArmy> columns = {
      {Header("姓名", 48), [](auto& a) { return a.m_hero->Name(); }},
      {Header("所在"), [](auto& a) { return NameOf(a.m_hero->city); }},
      {Header("太守"), [](auto& a) { return YesOrDash(a.m_hero->taishou); }},
      {Header("士兵", 52), [](auto& a) { return Keyed(a.m_hero->soldier); }},
      {Header("士氣"), [](auto& a) { return Keyed(a.m_hero->shiqi); }},
      {Header("訓練"), [](auto& a) { return Keyed(a.m_hero->xunlian); }},
      {Header("到達"), [](auto& a) { return Format("{0}日", a.m_daystowar); }},
      {Header("武力"), [](auto& a) { return Cell(a.m_hero->WU_UI(), a.m_hero->WU()); }},
      {Header("智力"), [](auto& a) { return Cell(a.m_hero->ZHI_UI(), a.m_hero->Zhi()); }},
  };
  return Table(columns, 2, armylist);
}

TableModel listv2_celllist::FromGrouplist(const std::vector<DataGroup*>& grouplist) {
  const auto hatred = [](const DataGroup& group) {
    // The relation is the one with the group whose turn it is. When there is none, both this
    // column and the alliance show "-".
    const DataRelation* relation = RelationTo(group);
    return relation ? Cell(relation->hate) : Cell("-");
  };
  const auto alliance = [](const DataGroup& group) {
    const DataRelation* relation = RelationTo(group);
    // Zero months counts as no alliance; 3 gives "3個月".
    return relation && relation->jmm != 0 ? Format("{0}個月", relation->jmm) : "-";
  };
  const Columns<DataGroup> columns = {
      {Header("勢力", 48), [](auto& g) { return RulerName(&g); }},
      {Header("聲望"), &DataGroup::Shengwang},
      {Header("參謀", 48), [](auto& g) { return NameOf(g.Canmou(), "-"); }},
      {Header("武將"), KeyedSummary(&MetaGroup::m_heronum)},
      {Header("都市"), KeyedSummary([](auto& summary) { return summary.m_cities.size(); })},
      {Header("士兵", 52), KeyedSummary(&MetaGroup::m_shibing)},
      {Header("金", 52), KeyedField(&DataGroup::gold)},
      {Header("兵糧", 52), KeyedField(&DataGroup::food)},
      {Header("人口", 52), KeyedSummary(&MetaGroup::m_renkou)},
      {Header("敵對"), hatred},
      {Header("同盟"), alliance},
      {Header("科技", 128), [](auto& g) { return TechData::GetTechListUI(g.techdata); }},
  };
  // Dead groups are passed as null instead of being left out, which keeps every other group at its
  // place in `grouplist`.
  TableModel table = Table(columns, 6, LookUpAll(grouplist, [](DataGroup* g) { return g->isdead ? nullptr : g; }));
  // Rows are dropped only after the table is made, because `source` is an index into `grouplist`.
  // If the second of three groups is dead, the rows left have sources 0 and 2; filtering the list
  // first would make the third group 1, and a pick would find the wrong one.
  std::erase_if(table->m_celllist, [&](const auto& row) { return grouplist[row.source]->isdead; });
  return table;
}

TableModel listv2_celllist::FromCitylist(const std::vector<DataCity*>& citylist) {
  // The last two columns read nothing from the city and show "?" in every row.
  const Columns<DataCity> columns = {
      {Header("都市"), &DataCity::Name},
      {Header("勢力", 48), [](auto& c) { return RulerName(c.m_group, "--"); }},
      {Header("太守", 48), [](auto& c) { return NameOf(c.Taishou(), "--"); }},
      {Header("武將"), [](auto& c) { return std::to_string(c.m_herolist.size()); }},
      {Header("士兵", 52), [](auto& c) { return c.GetShibing(false); }},
      {Header("預備", 52), &DataCity::yubei},
      {Header("民忠"), &DataCity::minzhong},
      {Header("人口", 52), &DataCity::renkou},
      {Header("農業"), &DataCity::nongye},
      {Header("治水"), &DataCity::zhishui},
      {Header("商業"), &DataCity::shangye},
      {Header("防禦"), &DataCity::chengfang},
      {Header("在野"), [](auto& c) { return std::to_string(c.m_herolistWide.size()); }},
      {Header("災害"), [](auto&) { return "?"; }},
      {Header(""), [](auto&) { return "?"; }},
  };
  return Table(columns, 2, citylist);
}

TableModel listv2_celllist::FromTechlist(const DataGroup& group) {
  // The record is the `TECH_ITEM` itself, and what depends on the faction comes from the captured
  // `group`. A technology needs either gold or fame, so at least one of the months and fame
  // columns shows "-".
  const Columns<TECH_ITEM> columns = {
      {Header("項目", 48), TechData::GetItemName},
      {Header("金", 48), TechData::GetPriceNeed},
      {Header("耗時", 48), [&](TECH_ITEM tech) { return TechMonths(group, tech, "完成"); }},
      {Header("聲望", 64), [&](TECH_ITEM tech) { return TechFame(group, tech, "完成"); }},
      {Header("說明", 128), TechData::GetContext},
  };
  // `Table` works on lists of pointers, as in the other builders, so the values are passed by
  // address.
  return Table(columns, 6, Addresses(TechData::ItemList()));
}

TableModel listv2_celllist::FromItemlist(const std::vector<int>& itemlist) {
  const Columns<DataItem> columns = {{Header("寶物", 64), &DataItem::Name}, {Header("說明", 256), &DataItem::Content}};
  // The ids are resolved in the game in play, so the table needs one.
  return Table(columns, 12, LookUpAll(itemlist, [](int id) { return CurrentStory().GetItem(id); }));
}

TableModel listv2_celllist::FromEditHerolist(const std::vector<DataHero*>& herolist) {
  // Not const like the other lists, since the columns for skills and formations are appended
  // below.
  Columns<DataHero> columns = {
      {Header("姓名", 48), &DataHero::Name},
      {Header("城市"), [](auto& h) { return HeroEditorCity(h.cityid); }},
      {Header("年齡"), &DataHero::byear},
      {Header("登場"), &DataHero::ayear},
      {Header("壽命"), LifeSpan},
      {Header("善惡"), &DataHero::kind},
      {Header("義氣"), &DataHero::yiqi},
      {Header("野心"), &DataHero::yexin},
      {Header("冷靜"), &DataHero::lenjing},
      {Header("勇猛"), &DataHero::yongmeng},
      {Header("武力"), &DataHero::wu},
      {Header("智力"), &DataHero::zhi},
      {Header("政治"), &DataHero::zheng},
      {Header("魅力"), &DataHero::mei},
  };
  for (int i = 0; i < kSkillLevels; ++i) {
    // Captions count from 1 and slots from 0, so "技能1" shows slot 0. `i` is captured by value
    // because the closure outlives the loop step.
    columns.push_back({Header(Format("技能{0}", i + 1)), [i](auto& h) { return SkillInSlot(h, i); }});
  }
  for (const int i : {0, 1}) {
    columns.push_back({Header(Format("陣型{0}", i + 1)), [i](auto& h) { return FormationInSlot(h, i); }});
  }
  // No untitled columns here, so scrolling ends with the last formation at the right.
  return Table(columns, 0, herolist);
}

TableModel listv2_celllist::FromGuanzhilist(const std::vector<DataGuanzhi>& guanzhilist) {
  // Each post must have its `guanzhiinfo`, while `hero` may be null for a vacant one and then
  // shows "--".
  const Columns<DataGuanzhi> columns = {
      {Header("官職", 64), [](auto& post) { return post.guanzhiinfo->Name(); }},
      {Header("現任武將", 64), [](auto& post) { return post.hero ? post.hero->ToColorStr() : "--"; }},
      {Header("所需勇名", 64), [](auto& post) { return Keyed(post.guanzhiinfo->ym); }},
      {Header("最大帶兵", 64), [](auto& post) { return Keyed(post.guanzhiinfo->maxsb); }},
      {Header("俸祿", 48), [](auto& post) { return Keyed(post.guanzhiinfo->pay); }},
  };
  return Table(columns, 3, Addresses(guanzhilist));
}

}  // namespace quorvel
