/*
 * Shows the factions of the chosen story beside a map and lets the player mark those that humans
 * will play. The constructor lays out an empty page; Start then activates the story and fills the
 * map and the list from it. A press on a faction updates the list of marked ids, from which all
 * buttons, the hint and the confirm button are redrawn, and then shows one faction's figures and
 * cities. Confirming writes the marks into the story and loads the next scene.
 */
#include "menus/faction_list.h"

#include "campaign/rules/entry_reason.h"
#include "core/services/misc.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr Vec2 kFirstView{0.6f, 0.7f};
constexpr float kCellHeight = 22;

// An id without an officer gives an empty name, which ui_groupinfo::Show relies on to tell that a
// faction has no adviser.
std::string NameOf(int heroid) {
  const DataHero* hero = CurrentStory().GetHero(heroid);
  return hero ? hero->Name() : "";
}

}  // namespace

ui_groupinfo::ui_groupinfo() : Row(6) {
  constexpr Vec2 kFace = theme::kPortraitSize * 0.9f;
  constexpr float kStatLine = 13.5f;
  Extent(kFace.y);
  m_head = &Add<ui_headimg>("head");
  m_head->Extent(kFace.x);
  // The panel exists before any faction is chosen, so the portrait starts with the invalid id.
  m_head->SetHeroId(DataHero::ID_INVALID);
  Column& words = Add<Column>("words");
  Row& heading = AddRow(words, "heading", theme::kRowHeight + 1);
  m_flag = &AddFlag(heading);
  m_groupname = &AddText(heading, "lord", "", theme::kHeading);
  m_chanmou = &AddStat(words, "strategist", LANG::str("CANMOU"));
  Grid& figures = words.Add<Grid>("figures", 2, Vec2{0, kStatLine}, Vec2{theme::kPadding, 0});
  m_citynum = &AddStat(figures, "cities", LANG::str("CITY"));
  m_shibing = &AddStat(figures, "soldiers", LANG::str("SHIBING"));
  m_heronum = &AddStat(figures, "officers", LANG::str("HERO"));
  m_jin = &AddStat(figures, "gold", LANG::str("GOLD"));
  m_mingsheng = &AddStat(figures, "fame", LANG::str("SHENGWANG"));
  m_mi = &AddStat(figures, "food", LANG::str("FOOD"));
}

void ui_groupinfo::Show(const MetaGroup& faction) {
  m_head->SetHeroId(faction.m_masterid);
  m_flag->color = theme::ToColor(faction.m_color);
  m_groupname->text = NameOf(faction.m_masterid);
  const std::string adviser = NameOf(faction.m_junshi);
  m_chanmou->text = adviser.empty() ? LANG::str("NO_ADVISER") : adviser;
  m_mingsheng->text = std::to_string(faction.m_shengwang);
  m_jin->text = std::to_string(faction.m_jin);
  m_mi->text = std::to_string(faction.m_liang);
  m_shibing->text = std::to_string(faction.m_shibing);
  m_heronum->text = std::to_string(faction.m_heronum);
  m_citynum->text = std::to_string(faction.m_cities.size());
}

SelectGroup::SelectGroup() : MenuPage(LANG::str("FACTION_TITLE"), LeadTo("selectstory")) {
  constexpr float kMapShare = 0.72f, kLandscapeWidth = 244, kOkWidth = 72;
  Box& halves = AddTurningBox(body, "halves");
  Node& frame = halves.Add<Image>("map_frame", "theme/panel").Flex(kMapShare);
  m_l1_map = &frame.Add<l1_ui_map>("map");
  // The map's fill is set again at each change of orientation, because the box around it turns and
  // the frame changes shape.
  m_l1_map->OnOrientation([this](bool) { m_l1_map->Fill(2); });

  Panel& side = halves.Add<Panel>("side", "theme/panel", 6);
  side.OnOrientation([&side](bool portrait) { side.Extent(portrait ? 0 : kLandscapeWidth); });
  m_groupinfo = &side.Add<ui_groupinfo>("info");
  m_grid = &AddList(side, "factions").content.Add<Grid>("grid", 2, Vec2{0, kCellHeight}, Vec2{2, 2});
  Row& last = AddRow(side, "start");
  hint_ = &AddText(last, "hint", "", theme::kSmall);
  m_btn_ok = &AddMainButton(last, "ok", LANG::str("MENU_NEXT"), WithSound([this] { Confirm(); }));
  m_btn_ok->Extent(kOkWidth);
  // With nothing marked yet, this sets the opening hint and disables the confirm button, which
  // stays so if Start gives up early.
  ShowSelection();
}

void SelectGroup::Start() {
  // Activation comes before anything is read from the story. On a refusal only the message
  // appears: the map is not loaded and the list stays empty.
  if (!Datacenter::Instance().ActiveStory(true)) return Tell("MSG_STORY_REFUSED");
  const DataStory& story = CurrentStory();
  m_l1_map->LoadMap(*story.map->l1map);
  m_l1_map->SetMapSeason(static_cast<int>(SeasonOfMonth(story.info.month)));
  LoadGroupList();
  m_l1_map->Scrolling(kFirstView.x, kFirstView.y);
}

void SelectGroup::LoadGroupList() {
  for (const MetaGroup* faction : CurrentStory().MetaGroups) {
    AddCell(*faction);
    for (const DataCity* city : faction->m_cities) m_l1_map->SetCityShibing(city->id, city->GetShibing(true));
  }
  // The new cells have no skin or check mark of their own yet; this gives them the unmarked look.
  ShowSelection();
}

void SelectGroup::AddCell(const MetaGroup& faction) {
  constexpr float kCheck = 13;
  // The handler keeps the id rather than the faction, and looks the faction up again at each
  // press.
  const int id = faction.m_groupid;
  Button& button = AddButton(*m_grid, Format("faction_{0}", id), NameOf(faction.m_masterid),
                             WithSound([this, id] { OnGroupSelected(id); }));
  button.label.align = kLeft;
  button.label.ellipsis = true;
  Image& flag = AddFlag(button);
  flag.color = theme::ToColor(faction.m_color);
  flag.Place(kLeft, {theme::kGap, 0}, flag.size);
  Image& check = button.Add<Image>("check");
  check.Place(kRight, {-theme::kGap, 0}, {kCheck, kCheck});

  // A faction that cannot be chosen stays in the list for information, without a check box and
  // with its button disabled.
  const bool selectable = CurrentStory().GetGroup(id)->selectable;
  check.SetActive(selectable);
  button.interactable = selectable;
  cells_[id] = {&button, &check};
}

// Pressing an unmarked faction marks it while there is room, and pressing a marked one unmarks it
// unless it is the only one. Once something is marked, the selection therefore never becomes
// empty. With 3 and 5 marked, pressing 3 leaves 5 and shows 5; pressing 5 again changes nothing.
void SelectGroup::OnGroupSelected(int groupid) {
  int shown = groupid;
  if (std::ranges::count(m_selectedgroup, groupid) == 0) {
    // With a limit below 2 the old choice goes first, which makes room for the new one. The lower
    // bound of 1 in the next test keeps even a limit of 0 usable.
    if (m_max_select_group < 2) m_selectedgroup.clear();
    // At the limit the press adds no mark, yet the faction's figures are still shown: with 8
    // marked, a ninth can be looked at but not chosen.
    if (std::ssize(m_selectedgroup) < std::max(m_max_select_group, 1)) m_selectedgroup.push_back(groupid);
  } else if (m_selectedgroup.size() > 1) {
    std::erase(m_selectedgroup, groupid);
    shown = m_selectedgroup.front();
  }
  ShowSelection();
  ShowFaction(shown);
}

void SelectGroup::ShowSelection() {
  constexpr Color kChosen{255, 0, 0};
  constexpr float kRoomForMarks = 20;
  for (const auto& [id, cell] : cells_) {
    const bool selected = std::ranges::count(m_selectedgroup, id) > 0;
    // The skin is built from the plain row each time, so a cell that loses its mark also loses the
    // paper ground and the red text.
    ButtonSkin skin = theme::RowButton(false);
    // Red needs a light ground.
    if (selected) skin.normal = Sprite::Load("theme/paper");
    skin.text = theme::Coloured(selected ? theme::kHeading : theme::kBody, selected ? kChosen : kWhite);
    skin.padding = {kRoomForMarks, 1};
    cell.button->SetSkin(std::move(skin));
    cell.check->sprite = selected ? theme::CheckBox().on : theme::CheckBox().off;
  }
  const std::size_t humans = m_selectedgroup.size();
  hint_->text = LANG::format(humans == 0   ? "FACTION_HINT"
                             : humans == 1 ? "FACTION_HINT_ONE"
                                           : "FACTION_HINT_MANY",
                             humans);
  ui_tool::setButtonState(*m_btn_ok, humans > 0);
}

void SelectGroup::ShowFaction(int groupid) {
  const DataStory& story = CurrentStory();
  m_groupinfo->Show(*story.MetaGroups.Find(groupid));
  // A faction whose lord is not found leaves the map where it is.
  if (const DataHero* lord = story.GetMasterByGroup(groupid)) m_l1_map->ScrollingToCity(lord->cityid);
  // Every city is set, on or off, so that those of the faction shown before stop flashing.
  for (const DataCity* city : story.cities) m_l1_map->SetCityFlash(city->id, city->m_groupid == groupid);
}

// Reached only with at least one faction marked, as the button is disabled otherwise. The flags
// sit on the story's groups and so outlast this page.
void SelectGroup::Confirm() {
  CampaignEntry::m_interrupt = L1_INTERRUPT::TURN;
  for (const int id : m_selectedgroup) CurrentStory().GetGroup(id)->isplayer = true;
  Misc::LoadScene("storycfg");
}

}  // namespace quorvel
