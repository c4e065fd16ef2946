/*
 * Lets the player pick a lord, a home city, a colour and members, then writes the choice into the
 * current story's configuration and moves on to the faction list. The constructor builds the
 * widgets first, then fills them from the story and the custom officers. The dropdowns' values and
 * the marked members are row numbers into the lists fetched at that point, so those lists must
 * keep their order while the page lives. Changes of lord or colour, and a closed member list, pass
 * through one refresh of the preview.
 */
#include "menus/custom_faction.h"

#include "core/services/misc.h"
#include "core/store/datacenter.h"
#include "core/store/new_game.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/refs.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

Color PaletteColour(uint32_t packed) { return theme::ToColor(Color32FromInt(packed)); }

template <typename List, typename Naming>
std::vector<std::string> NamesOf(const List& list, Naming name) {
  std::vector<std::string> names;
  names.reserve(std::ranges::size(list));
  for (const auto& entry : list) names.push_back(std::invoke(name, entry));
  return names;
}

}  // namespace

CusGroupCfg::CusGroupCfg()
    : MenuPage(LANG::str("CUSTOM_FACTION_TITLE"), LeadTo("selectstory")),
      m_uilistv3(Add<ui_listv3>("members_table", Insets{}, Insets{})) {
  BuildForm();
  // The member list is created with the page but stays closed until PickMembers shows it.
  m_uilistv3.Close();
  // Without a city or an officer the lists hold nothing to index, so both buttons that lead to
  // them are disabled.
  const bool possible = GroupCfg();
  ui_tool::setButtonState(*m_btn_ok, possible);
  ui_tool::setButtonState(*m_btn_heros, possible);
}

void CusGroupCfg::BuildForm() {
  constexpr float kWidth = 244;
  constexpr Vec2 kBanner{54, 66};
  body.align = kCentre;
  Panel& panel = body.Add<Panel>("form", "theme/panel", 10);
  panel.Extent(kFit, kWidth);
  panel.spacing = 6;
  Row& emblem = AddRow(panel, "emblem", theme::kPortraitSize.y);
  emblem.spacing = theme::kPadding;
  head_ = &emblem.Add<ui_headimg>("head");
  head_->Extent(theme::kPortraitSize.x);
  banner_ = &emblem.Add<Image>("banner", "campaign/flag_0");
  banner_->Extent(kBanner.x, kBanner.y);
  AddDivider(panel);

  m_dp_master = &AddDropdown(AddFormRow(panel, "lord", "JUNZHU"), "lord", {});
  m_dp_city = &AddDropdown(AddFormRow(panel, "city", "CITY"), "city", {});
  m_dp_color = &AddDropdown(AddFormRow(panel, "colour", "CUSTOM_FACTION_COLOUR"), "colour", {});
  m_btn_heros = &AddButton(AddFormRow(panel, "members", "HERO"), "members", "",
                           WithSound([this] { StartRoutine([this] { return PickMembers(); }); }));
  AddDivider(panel);
  m_btn_ok = &AddMainButton(panel, "ok", LANG::str("CUSTOM_FACTION_FOUND"), WithSound([this] { Found(); }));
}

// Gives false, after logging the reason, when no city is empty or no custom officer exists. In
// that case the dropdowns get no options and no handlers, and ShowChoices, which indexes the
// lists, is not run.
bool CusGroupCfg::GroupCfg() {
  citylist = CurrentStory().GetEmptyCity();
  herolist = Datacenter::Instance().m_customHeros.heros.All();
  if (citylist.empty() || herolist.empty()) {
    LogError(citylist.empty() ? "no empty city" : "no custom heros");
    return false;
  }
  color_uints = GetFreeColors(CurrentStory());
  // Every custom officer is a member at first: three officers give the rows 0, 1 and 2.
  for (int i = 0; i < std::ssize(herolist); ++i) members_.push_back(i);

  m_dp_master->SetOptions(NamesOf(herolist, &DataHero::Name));
  m_dp_city->SetOptions(NamesOf(citylist, &DataCity::Name));
  m_dp_color->SetOptions(
      NamesOf(color_uints, [](uint32_t packed) { return ColourText(PaletteColour(packed), "■■■■■"); }));
  // The city has no part in the preview, so its dropdown needs no handler.
  m_dp_master->on_changed = m_dp_color->on_changed = [this](int) { ShowChoices(); };
  ShowChoices();
  return true;
}

void CusGroupCfg::ShowChoices() {
  head_->SetFaceId(herolist[m_dp_master->Value()]->faceid);
  banner_->color = PaletteColour(color_uints[m_dp_color->Value()]);
  m_btn_heros->label.text = LANG::format("CUSTOM_FACTION_COUNT", members_.size());
}

Task<> CusGroupCfg::PickMembers() {
  m_uilistv3.Show(Listv3Helper::FromEditHerolist(herolist), 0, static_cast<int>(herolist.size()));
  m_uilistv3.SetTitle(LANG::str("CUSTOM_FACTION_MEMBERS"));
  m_uilistv3.SetSelectedCell(members_);
  const std::optional<std::vector<int>> rows = co_await m_uilistv3.Choice();
  // No value means that the list was left without a choice, and the former members then stay.
  if (rows) members_ = *rows;
  ShowChoices();
}

void CusGroupCfg::Found() {
  StoryConfig& options = CurrentStory().Config();
  options.m_masterid = herolist[m_dp_master->Value()]->id;
  options.m_start_city = citylist[m_dp_city->Value()]->id;
  options.m_custgroup_color = color_uints[m_dp_color->Value()];
  // A refused attempt leaves its members in the story's configuration, so the list is emptied
  // before it is filled again.
  options.m_cusheroid.clear();
  for (const int member : members_) options.m_cusheroid.push_back(herolist[member]->id);
  // The lord belongs to his own faction even when his row is unmarked: with lord row 2 and members
  // 0 and 1, the ids of rows 0, 1 and 2 are stored, his last.
  if (std::ranges::count(members_, m_dp_master->Value()) == 0) options.m_cusheroid.push_back(options.m_masterid);

  // The configuration must be complete by now, since the story that holds it is what gets checked.
  // On a refusal the page stays open for another choice.
  if (!FixCusGroup(CurrentStory(), Datacenter::Instance().m_customHeros)) return Tell("MSG_FACTION_REFUSED");
  Misc::LoadScene("selectgroup");
}

}  // namespace quorvel
