/*
 * Builds the tables of heroes, cities, factions, technologies, items, armies, posts, skills and
 * formations. Each builder pairs headers with functions that read one record, and `Table` runs
 * these over the records and adds the tab captions. A header's tab number is the place of its
 * caption in the list given to `Table`, so the two must be changed together. Rows follow the order
 * of the records, which is how a caller gets from a picked index back to its record.
 */
#include "ui/toolkit/tables.h"

#include "core/records/display_names.h"
#include "core/store/datacenter.h"
#include "ui/toolkit/editor_cities.h"
#include "ui/toolkit/table_cells.h"

namespace quorvel {
namespace {

using namespace cells;

constexpr int kFrozen = listv3_atom::kFrozen;
constexpr float kRest = listv3_atom::kRestOfWidth;
constexpr ALIGN L = ALIGN::LEFT, R = ALIGN::RIGHT, M = ALIGN::MID;

// `suffix` tells apart columns with the same caption, as in the numbered skill columns.
listv3_atom Header(const char* key, int tab, float width, ALIGN align, const std::string& suffix = {}) {
  return listv3_atom::CreateK(tab, LANG::str(key) + suffix, width, align);
}

const char* Mark(bool yes) { return yes ? "○" : ""; }

// The cells are all computed before this returns, so column functions may capture a builder's
// locals by reference. The table keeps the resulting texts and not the records.
template <typename Record, typename List>
TableModel Table(std::initializer_list<const char*> tab_keys, const Columns<Record>& columns, const List& records) {
  TableModel table = MakeTable(columns, records);
  for (const char* key : tab_keys) table->m_tabs.push_back(LANG::str(key));
  return table;
}

// Fills tabs 1 and 2, so a caller must name its second and third tabs to match. Data members and
// member functions can both stand as the cell function, since `std::function` calls either on the
// record.
void AddCharacterAndAbilities(Columns<DataHero>& columns) {
  columns.insert(columns.end(), {
                                    {Header("LIKE", 1, 30, R), &DataHero::like},
                                    {Header("YONGMENG", 1, 30, R), &DataHero::yongmeng},
                                    {Header("LENJING", 1, 30, R), &DataHero::lenjing},
                                    {Header("KIND", 1, 30, R), &DataHero::kind},
                                    {Header("YIQI", 1, 30, R), &DataHero::yiqi},
                                    {Header("YEXIN", 1, 30, R), &DataHero::yexin},
                                    {Header("WU", 2, 40, R), &DataHero::WU_UI},
                                    {Header("ZHI", 2, 40, R), &DataHero::ZHI_UI},
                                    {Header("ZHENG", 2, 40, R), &DataHero::ZHENG_UI},
                                    {Header("MEI", 2, 40, R), &DataHero::MEI_UI},
                                });
}

// The tab is a parameter because the callers differ: it is 3 in `FromHerolist` and 1 in
// `FromL2Armylist`.
void AddCondition(Columns<DataHero>& columns, int tab) {
  columns.insert(columns.end(), {
                                    {Header("YONGMING", tab, 40, R), &DataHero::yongming},
                                    {Header("EXP", tab, 40, R), &DataHero::exp},
                                    {Header("SHIQI", tab, 40, R), &DataHero::shiqi},
                                    {Header("XUNLIAN", tab, 40, R), &DataHero::xunlian},
                                    {Header("SHIBING", tab, 50, R), &DataHero::soldier},
                                });
}

std::string FactionOf(const DataHero& hero) { return RulerName(hero.group); }
// A hero without a city gets an empty cell.
std::string CityOf(const DataHero& hero) { return NameOf(hero.city); }
int HeadCount(const std::vector<DataHero*>& heroes) { return static_cast<int>(heroes.size()); }

// The columns of the two tables of marching armies, which differ only in their order and the governor's mark.
struct ArmyColumns {
  using ArmyColumn = TableColumn<DataArmy>;

  // The columns read through `m_hero` without a test, so every army listed needs a hero. A null
  // army is no trouble, as `MakeTable` gives it an empty row without calling these.
  ArmyColumn name{Header("NAME", kFrozen, 50, L), [](auto& a) { return a.m_hero->Name(); }};
  ArmyColumn city{Header("AT", 0, 50, L), [](auto& a) { return CityOf(*a.m_hero); }};
  ArmyColumn governor{Header("TAISHOU", 0, 50, L), [](auto& a) { return Mark(a.m_hero->taishou); }};
  ArmyColumn soldiers{Header("SHIBING", 0, 50, R), [](auto& a) { return a.m_hero->soldier; }};
  ArmyColumn morale{Header("SHIQI", 0, 30, R), [](auto& a) { return a.m_hero->shiqi; }};
  ArmyColumn training{Header("XUNLIAN", 0, 30, R), [](auto& a) { return a.m_hero->xunlian; }};
  ArmyColumn arrival{Header("DAODA", 0, 30, R), ArrivalDays};
  ArmyColumn war{Header("WU", 0, 30, R), [](auto& a) { return a.m_hero->WU_UI(); }};
  ArmyColumn intellect{Header("ZHI", 0, 30, R), [](auto& a) { return a.m_hero->ZHI_UI(); }};
};

// Makes a cell function for a figure kept in a faction's summary. `figure` may be a pointer to a
// member or a function, as `std::invoke` takes both. With `humans_only`, a faction whose
// `isplayer` is false gets an empty cell and its summary is not looked up. A faction without a
// summary gets an empty cell too.
template <typename Figure>
auto FromSummary(Figure figure, bool humans_only = false) {
  return [=](const DataGroup& group) -> Cell {
    const MetaGroup* summary = humans_only && !group.isplayer ? nullptr : Summary(group);
    return summary ? Cell(std::invoke(figure, *summary)) : Cell("");
  };
}

// A hatred of 0 is shown as 0; the cell is empty only where there is no relation.
Cell Hatred(const DataGroup& group) {
  const DataRelation* relation = RelationTo(group);
  return relation ? Cell(relation->hate) : Cell("");
}

Cell AllianceMonths(const DataGroup& group) {
  const DataRelation* relation = RelationTo(group);
  // Zero months count as no alliance, so the cell stays empty instead of showing 0.
  return relation && relation->jmm != 0 ? Cell(relation->jmm) : Cell("");
}

// For records that have just a name and a text. Both columns are frozen, and the second takes the
// width that the first leaves. A null record becomes an empty row.
template <typename Record>
TableModel Descriptions(const char* key, const std::vector<const Record*>& records) {
  const Columns<Record> columns = {{Header(key, kFrozen, 60, L), &Record::Name},
                                   {Header("DESCRIPT", kFrozen, kRest, L), &Record::Content}};
  return Table({"JIBEN"}, columns, records);
}

}  // namespace

// The columns fall on tabs 0 to 3, in the order of the four captions at the end. Within a tab they
// appear in the order added here.
TableModel Listv3Helper::FromHerolist(const std::vector<DataHero*>& herolist) {
  Columns<DataHero> columns = {
      {Header("NAME", kFrozen, 58, L), &DataHero::Name},
      {Header("GROUP", 0, 58, L), FactionOf},
      {Header("AT", 0, 30, L), CityOf},
      {Header("TAISHOU", 0, 30, M), [](auto& h) { return Mark(h.taishou); }},
      {Header("ROLE", 0, 30, L), [](auto& h) { return GetStateString(h.state); }},
      {Header("ZHONG", 0, 30, R), [](auto& h) { return Loyalty(h); }},
  };
  AddCharacterAndAbilities(columns);
  // `OfficeName` has a second parameter with a default, which a plain function pointer would lose,
  // so it needs the lambda. `FactionOf` takes one argument and can be passed as it is.
  columns.push_back({Header("GUANZHI", 3, 58, L), [](auto& h) { return OfficeName(h); }});
  AddCondition(columns, 3);
  columns.push_back({Header("ACTED", 3, 30, M), [](auto& h) { return Mark(h.acted); }});
  return Table({"JIBEN", "GEREN", "NENGLI", "ZHUANGTAI"}, columns, herolist);
}

// Takes the city from `cityid` through `HeroEditorCity`, where `FromHerolist` reads the hero's
// `city`. The life column shows the span from `LifeSpan`: a `life` of 6 gives 6 * 5 + 40 = 70.
TableModel Listv3Helper::FromEditHerolist(const std::vector<DataHero*>& herolist) {
  Columns<DataHero> columns = {
      {Header("NAME", kFrozen, 50, L), &DataHero::Name},
      {Header("AT", 0, 50, L), [](auto& h) { return HeroEditorCity(h.cityid); }},
      {Header("APPEAR", 0, 30, R), &DataHero::ayear},
      {Header("LIFE_VAL", 0, 30, R), LifeSpan},
  };
  AddCharacterAndAbilities(columns);
  // Slots count from 0 and captions from 1, here as for the skills below.
  columns.push_back({Header("ZHENXING", 3, 50, L, "1"), [](auto& h) { return FormationInSlot(h, 0); }});
  columns.push_back({Header("ZHENXING", 3, 40, L, "2"), [](auto& h) { return FormationInSlot(h, 1); }});
  for (int i = 0; i < kSkillLevels; ++i) {
    // `i` is captured by value because the cells are computed after the loop has ended.
    columns.push_back({Header("SKILL", 4, 30, L, std::to_string(i + 1)), [i](auto& h) { return SkillInSlot(h, i); }});
  }
  return Table({"JIBEN", "GEREN", "NENGLI", "ZHENXING", "SKILL"}, columns, herolist);
}

// The head count stands on tab 0 and again on tab 2, as a column belongs to one tab unless it is
// frozen. A city without a governor shows "--".
TableModel Listv3Helper::FromCitylist(const std::vector<DataCity*>& citylist) {
  const Columns<DataCity> columns = {
      {Header("CITY", kFrozen, 50, L), &DataCity::Name},
      {Header("GROUP", 0, 50, L), [](auto& c) { return RulerName(c.m_group); }},
      {Header("TAISHOU", 0, 50, L), [](auto& c) { return NameOf(c.Taishou(), "--"); }},
      {Header("HERO", 0, 30, R), [](auto& c) { return HeadCount(c.m_herolist); }},
      {Header("STATE_ZAIYE", 0, 30, R), [](auto& c) { return HeadCount(c.m_herolistWide); }},
      {Header("MINZHONG", 1, 30, R), &DataCity::minzhong},
      {Header("RENKOU", 1, 50, R), &DataCity::renkou},
      {Header("NONGYE", 1, 30, R), &DataCity::nongye},
      {Header("FANGZAI", 1, 30, R), &DataCity::zhishui},
      {Header("SHANGYE", 1, 30, R), &DataCity::shangye},
      {Header("CHENGFANG", 1, 30, R), &DataCity::chengfang},
      {Header("HERO", 2, 40, R), [](auto& c) { return HeadCount(c.m_herolist); }},
      {Header("SHIBING", 2, 50, R), [](auto& c) { return c.GetShibing(false); }},
      {Header("YUBEI", 2, 50, R), &DataCity::yubei},
  };
  return Table({"JIBEN", "NEIZHENG", "JUNSHI"}, columns, citylist);
}

// Some figures come from the faction itself and others from its summary, so a faction without a
// summary still gets a row with its name, fame, gold and food. The four income and expense columns
// on tab 2 are filled for human players' factions only.
TableModel Listv3Helper::FromGrouplist(const std::vector<DataGroup*>& grouplist) {
  Columns<DataGroup> columns = {
      {Header("JUNZHU", kFrozen, 50, L), [](auto& g) { return RulerName(&g); }},
      {Header("SHENGWANG", 0, 30, R), &DataGroup::Shengwang},
      {Header("CANMOU", 0, 50, L), [](auto& g) { return NameOf(g.Canmou()); }},
      {Header("HERO", 0, 30, R), FromSummary(&MetaGroup::m_heronum)},
      {Header("CITY", 0, 30, R), FromSummary([](auto& s) { return static_cast<int>(s.m_cities.size()); })},
      {Header("SHIBING", 1, 50, R), FromSummary(&MetaGroup::m_shibing)},
      {Header("GOLD", 1, 50, R), &DataGroup::gold},
      {Header("FOOD", 1, 50, R), &DataGroup::food},
      {Header("RENKOU", 1, 50, R), FromSummary(&MetaGroup::m_renkou)},
      {Header("DIDUI", 1, 30, R), Hatred},
      {Header("TONGMENG", 1, 30, R), AllianceMonths},
      {Header("GOLD_IN", 2, 50, R), FromSummary(&MetaGroup::m_gold_in, true)},
      {Header("GOLD_OUT", 2, 50, R), FromSummary(&MetaGroup::m_gold_out, true)},
      {Header("FOOD_IN", 2, 50, R), FromSummary(&MetaGroup::m_food_in, true)},
      {Header("FOOD_OUT", 2, 50, R), FromSummary(&MetaGroup::m_food_out, true)},
  };
  // Tab 3 gets a column for each technology, marked where the faction has it. The captions come
  // from `TechData` and not from a language key, hence `CreateK` in place of `Header`.
  for (const TECH_ITEM tech : TechData::ItemList()) {
    columns.push_back({listv3_atom::CreateK(3, TechData::GetItemName(tech), 50, M),
                       [tech](auto& g) { return Mark(g.HasTech(tech)); }});
  }
  return Table({"JIBEN", "ZHUANGTAI", "SHOUZHI", "TECH"}, columns, grouplist);
}

// `group` decides the two price columns, while the other cells depend on the technology alone.
// Rows follow `TechData::ItemList()`, so a picked index is a place in that list and not a
// `TECH_ITEM` value.
TableModel Listv3Helper::FromTechlist(const DataGroup& group) {
  const std::string done = LANG::str("WANCHENG");
  const Columns<TECH_ITEM> columns = {
      {Header("TECH", kFrozen, 48, L), TechData::GetItemName},
      {Header("GOLD", 0, 48, R), TechData::GetPriceNeed},
      {Header("HAOSHI", 0, 48, R), [&](TECH_ITEM tech) { return TechMonths(group, tech, done); }},
      {Header("SHENGWANG", 0, 64, R), [&](TECH_ITEM tech) { return TechFame(group, tech, done); }},
      {Header("DESCRIPT", 0, 256, L), TechData::GetContext},
  };
  // `MakeTable` expects pointers to records, and `Addresses` supplies them for a list of values.
  return Table({"JIBEN"}, columns, Addresses(TechData::ItemList()));
}

// Looks up one item for each id, in the same order. If the lookup gives null, the row is empty but
// still there, so index k always means `itemlist[k]`.
TableModel Listv3Helper::FromItemlist(const std::vector<int>& itemlist) {
  const DataStory& story = CurrentStory();
  const Columns<DataItem> columns = {
      {Header("BAOWU", kFrozen, 104, L), &DataItem::Name},  // room for the longer English names
      {Header("SUOSHU", 0, 64, L), [&](auto& item) { return NameOf(story.GetHero(item.heroid)); }},
  };
  return Table({"JIBEN"}, columns, LookUpAll(itemlist, [&](int id) { return story.GetItem(id); }));
}

TableModel Listv3Helper::FromDataArmylist(const ArmyList& armylist) {
  const ArmyColumns c;
  // `Record` is spelled out because it cannot be deduced from a braced list of columns.
  return Table<DataArmy>({"JIBEN"},
                         {c.name, c.city, c.governor, c.soldiers, c.morale, c.training, c.arrival, c.war, c.intellect},
                         armylist);
}

// Moves the arrival up beside the city and leaves out the governor's mark; the widths and cells
// are those of `FromDataArmylist`.
TableModel Listv3Helper::FromPrebattleArmylist(const ArmyList& armylist) {
  const ArmyColumns c;
  return Table<DataArmy>({"JIBEN"}, {c.name, c.city, c.arrival, c.soldiers, c.morale, c.training, c.war, c.intellect},
                         armylist);
}

// A post may be vacant, which leaves the holder's cell empty, but `guanzhiinfo` is read without a
// test and must be set.
TableModel Listv3Helper::FromGuanzhilist(const std::vector<DataGuanzhi>& guanzhilist) {
  const Columns<DataGuanzhi> columns = {
      {Header("GUANZHI", kFrozen, 56, L), [](auto& post) { return post.guanzhiinfo->Name(); }},
      {Header("CURHERO", 0, 50, L), [](auto& post) { return post.hero ? post.hero->ToColorStr() : ""; }},
      {Header("NEEDYONGMING", 0, 40, L), [](auto& post) { return post.guanzhiinfo->ym; }},
      {Header("MAXTROOP", 0, 40, L), [](auto& post) { return post.guanzhiinfo->maxsb; }},
      {Header("PAY", 0, 30, L), [](auto& post) { return post.guanzhiinfo->pay; }},
  };
  return Table({"JIBEN"}, columns, Addresses(guanzhilist));
}

TableModel Listv3Helper::FromGuanzhiHerolist(const std::vector<DataHero*>& herolist, const GuanzhiInfo& cur_guanzhi) {
  // Compares the troop limit of the offered post with that of the hero's present one. An offer of
  // 5000 shows a green arrow up against 3000, a red arrow down against 8000 and "=" against 5000.
  // A hero without a post gets the arrow up, and that test has to come first because the others
  // read `present`.
  const auto change = [&](const DataHero& hero) {
    const GuanzhiInfo* present = hero.story->GetGuanzhiInfo(hero.guanzhiid);
    if (!present || cur_guanzhi.maxsb > present->maxsb) return "<color=#00ff00>↑</color>";
    return cur_guanzhi.maxsb < present->maxsb ? "<color=#ff0000>↓</color>" : "=";
  };
  const Columns<DataHero> columns = {
      {Header("CURHERO", kFrozen, 50, L), &DataHero::Name},
      {Header("GUANZHI", 0, 50, L), [](auto& h) { return OfficeName(h, "--"); }},
      {Header("UP_OR_DOWN", 0, 40, M), change},
  };
  return Table({"JIBEN"}, columns, herolist);
}

// Shows the armies' heroes, so it can share the hero columns. The entries of `armylist` must not
// be null, but an army without a hero just gives an empty row. Indices still match `armylist`.
TableModel Listv3Helper::FromL2Armylist(const ArmyList& armylist) {
  Columns<DataHero> columns = {
      {Header("NAME", kFrozen, 50, L), &DataHero::Name},
      {Header("GROUP", 0, 50, L), FactionOf},
      {Header("AT", 0, 30, L), CityOf},
  };
  AddCondition(columns, 1);
  return Table({"JIBEN", "ZHUANGTAI"}, columns, LookUpAll(armylist, [](DataArmy* army) { return army->m_hero; }));
}

TableModel Listv3Helper::FromSkilllist() {
  std::vector<const SkillInfo*> skills;
  // Starts at 1 and stops before `SKILL_MAX`, so a row's source index is its skill's id less one:
  // index 4 is skill 5.
  for (int id = 1; id < static_cast<int>(SKILL::SKILL_MAX); ++id) {
    skills.push_back(Datacenter::Instance().fix->GetSkillInfo(SKILL{id}));
  }
  return Descriptions("SKILL", skills);
}

TableModel Listv3Helper::FromFormatlist(const std::vector<int>& zxlist) {
  std::vector<int> ids = zxlist;
  // Takes the empty formation out of a copy, so the indices refer to the shortened list.
  // `FORMAT_NONE` followed by two formations gives rows 0 and 1, which are entries 1 and 2 of
  // `zxlist`.
  std::erase(ids, FormatInfo::FORMAT_NONE);
  return Descriptions("ZHENXING", LookUpAll(ids, Formation));
}

}  // namespace quorvel
