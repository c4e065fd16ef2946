/*
 * Shows the date, the faction in turn, the tip line and the picture that opens a season. The
 * header keeps a detailed and a one-line layout side by side, of which ShowGroupDetail leaves one
 * active. Its setters write to both, so folding needs no refresh. The season picture is a routine
 * that the caller awaits while it dims the music, fades in and closes itself.
 */
#include "ui/views/campaign/header.h"

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr float kWidth = 256;
constexpr float kSummaryHeight = 24;
// An x of 128 is half of kWidth, which puts the left edge at the screen's edge if the pivot is
// centred.
constexpr Vec2 kTipInLandscape{128, 21.3f}, kTipInPortrait{128, -80.8f};

}  // namespace

l1_ui_groupinfo::l1_ui_groupinfo()
    : m_detail_group(Add<Row>("detail", 6, Insets{7, 6})), m_summary_group(Add<Row>("summary", 3, Insets{8, 2})) {
  Place(kTopLeft, {}, {kWidth, 0}).fit_height = true;
  for (Row* layout : {&m_detail_group, &m_summary_group}) {
    layout->sprite = Sprite::Load("theme/panel");
    // A tap on one layout opens the other: the summary's address gives true and so the detail, the
    // detail's gives false. The pointer is copied because the loop variable is gone by the time of
    // a tap.
    layout->on_click = [this, layout] { ShowGroupDetail(layout == &m_summary_group); };
  }
  BuildDetail();
  BuildSummary();
  ShowGroupDetail(true);
  // Must follow both Build calls, which set the pointers that it writes through.
  SetGroupInfo(nullptr);
  OnOrientation([this](bool portrait) {
    // Portrait has no folding, so the detail is opened and taps are turned off. Turning back to
    // landscape leaves the detail open until a tap.
    interactable = !portrait;
    if (portrait) ShowGroupDetail(true);
  });
}

void l1_ui_groupinfo::BuildDetail() {
  m_detail_group.Extent(kHeight);
  m_masterhead = &m_detail_group.Add<ui_headimg>("head");
  m_masterhead->Extent(46);
  Column& facts = m_detail_group.Add<Column>("facts");

  Row& title = AddRow(facts, "title", 18);
  title.spacing = 2;
  m_flag = &AddFlag(title);
  m_mastername = &AddText(title, "lord", "", theme::kHeading);
  m_season = &AddIcon(title, "season_0");
  m_time = &AddText(title, "time", "", theme::kSmall, kRight);
  m_time->Extent(kFit);

  Row& standing = facts.Add<Row>("standing", 10);
  m_cmdnum = &AddStat(standing, "commands", LANG::str("UI_COMMANDS"));
  m_cmdnum->style = theme::kHeading;
  m_minsheng = &AddStat(standing, "fame", LANG::str("SHENGWANG"));
  Row& stores = facts.Add<Row>("stores", 2);
  m_jin = &AddIconStat(stores, "gold", "gold");
  m_mi = &AddIconStat(stores, "food", "food");
  m_shibing = &AddIconStat(stores, "soldiers", "soldiers");
}

void l1_ui_groupinfo::BuildSummary() {
  m_summary_group.Extent(kSummaryHeight);
  m_summary_flag = &AddFlag(m_summary_group);
  m_summary_mastername = &AddText(m_summary_group, "lord", "", theme::kHeading);
  m_summary_time = &AddText(m_summary_group, "time", "", theme::kSmall);
  AddIcon(m_summary_group, "command");
  m_summary_cmdnum = &AddText(m_summary_group, "commands");
  for (Text* text : {m_summary_time, m_summary_cmdnum}) text->Extent(kFit);
}

void l1_ui_groupinfo::SetTime(int year, int month) {
  constexpr const char* kSeasonKeys[] = {"SEASON_SPRING", "SEASON_SUMMER", "SEASON_AUTURM", "SEASON_WINTER"};
  std::string season_name = "err";
  // The season is an index into the keys and part of the icon's name, so a month outside 1-12 must
  // not get that far. Such a month shows "err" and keeps the former icon.
  if (month >= 1 && month <= 12) {
    const auto season = static_cast<int>(SeasonOfMonth(month));
    season_name = LANG::str(kSeasonKeys[season]);
    m_season->sprite = Sprite::Load(Format("icons/season_{0}", season));
  }
  m_time->text = m_summary_time->text = LANG::format("YEAR_MONTH_DAY", year, month, season_name);
}

void l1_ui_groupinfo::SetGroupInfo(const MetaGroup* group) {
  // The lord can be missing even when the group is not. Name and head are then empty, but the flag
  // and figures still show.
  const DataHero* lord = group ? FindHeroInPlay(group->m_masterid) : nullptr;
  m_mastername->text = m_summary_mastername->text = lord ? lord->Name() : "";
  m_masterhead->SetHeroId(lord ? lord->id : DataHero::ID_INVALID);
  m_flag->color = m_summary_flag->color = group ? theme::ToColor(group->m_color) : kWhite;
  const auto figure = [&](int MetaGroup::*field) { return group ? std::to_string(group->*field) : ""; };
  m_minsheng->text = figure(&MetaGroup::m_shengwang);
  m_jin->text = figure(&MetaGroup::m_jin);
  m_mi->text = figure(&MetaGroup::m_liang);
  m_shibing->text = figure(&MetaGroup::m_shibing);
}

void l1_ui_groupinfo::SetCmdNum(int curnum, int maxnum) {
  // A negative count is logged but shown as zero: -1 of 5 reads "0/5", and "×0" in the summary.
  // The log names the lord on display, so SetGroupInfo should come first.
  if (curnum < 0) LogWarning(Format("{0} cmd:({1}/{2}) <0 err", m_mastername->text, curnum, maxnum));
  m_cmdnum->text = Format("{0}/{1}", std::max(curnum, 0), maxnum);
  m_summary_cmdnum->text = Format("×{0}", std::max(curnum, 0));
}

void l1_ui_groupinfo::ShowGroupDetail(bool show) {
  m_detail_group.SetActive(show);
  m_summary_group.SetActive(!show);
}

l1_ui_tips::l1_ui_tips() : Image("theme/inset"), m_text(AddText(*this, "text", "", theme::kBody, kCentre)) {
  m_text.Fill({7, 1});
  OnOrientation([this](bool portrait) {
    // Both anchors share one corner, so the position is an offset from there and the size is
    // absolute.
    anchor_min = anchor_max = portrait ? kTopLeft : kBottomLeft;
    position = portrait ? kTipInPortrait : kTipInLandscape;
    size = {kWidth, portrait ? kHeight : kHeight + 12};
  });
}

// It lies over the map, where an empty board would only be in the way.
void l1_ui_tips::Draw(Painter& painter, Vec2 own_size) {
  if (!m_text.text.empty()) Image::Draw(painter, own_size);
}

ui_season::ui_season()
    : m_bg(Add<Image>("banner", "season/banner_0")), m_seasontext(Add<Image>("title", "season/title_0")) {
  Close();
}

Task<> ui_season::Show(SEASON season) {
  SoundManager& sound = SoundManager::Instance();
  sound.SetBGMVolume(0.5f, 1);
  co_await WaitSeconds(0.5f);
  SetActive(true);
  m_bg.sprite = Sprite::Load(Format("season/banner_{0}", season));
  m_seasontext.sprite = Sprite::Load(Format("season/title_{0}", season));
  // Relies on the four season effects following SPRING in the order of SEASON: the season with
  // value 2 plays the effect two after SPRING.
  sound.PlayEF(EFFECT{static_cast<int>(EFFECT::SPRING) + static_cast<int>(season)});
  m_bg.alpha = 0;
  // The fade is not awaited but runs during the wait below. Setting the opacity to 0 beforehand
  // keeps the banner from appearing at its former strength.
  tweens.Run(0, 1, 2, [this](float opacity) { m_bg.alpha = opacity; }, {Ease::Linear});
  co_await WaitSeconds(3);
  sound.SetBGMVolume(1, 1);
  Close();
}

}  // namespace quorvel
