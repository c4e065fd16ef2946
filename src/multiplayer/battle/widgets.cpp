/*
 * Builds the panels of the networked battle and fills them with the figures of the moment. Each
 * constructor creates its nodes once, keeps references or pointers to the texts that change, and
 * arranges them in rows; later calls rewrite those texts without building anything. The bar runs
 * its own one-second countdown, while the army and terrain boards share a helper that hides them
 * after a few seconds. The closing report hands control back through its Clicked flag, which the
 * playback polls. The players board and that report rely on fixed positions, so the order of their
 * rows must match the order in which they are filled.
 */
#include "multiplayer/battle/widgets.h"

#include "core/records/display_names.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr float kArmyBoardSeconds = 3, kTerrainBoardSeconds = 2;
constexpr Vec2 kArmyBoardSize{200, 108};
constexpr std::size_t kSkillsALine = 2;  // so that the longest names fit
// Number of terrain codes, 0 to 8, that the terrain board looks up a picture for.
constexpr int kTerrains = 9;

// The old timer is cancelled first, so a board shown again gets its full time: shown at 0 and
// again at 2 seconds with a limit of 3, it hides at 5 and not at 3.
void ShowFor(Node& board, float seconds) {
  board.SetActive(true);
  board.timers.Cancel("hide");
  board.timers.Invoke("hide", seconds, [&board] { board.SetActive(false); });
}

Text& AddFigure(Node& parent, std::string name, std::string_view key) {
  return AddSmallStat(parent, std::move(name), key, kRight);
}

}  // namespace

// --- The bar above ---

l2_ui_MP_info::l2_ui_MP_info()
    : m_text_attacker1shibing(AddText(*this, "attacker", "", theme::kSmall)),
      m_text_defender1shibing(AddText(*this, "defender", "", theme::kSmall)),
      m_text_cityname(AddText(*this, "city", "", theme::kTitle)),
      m_text_timeremain(AddText(*this, "days", "", theme::kBody, kRight)),
      m_text_turnremain(AddText(*this, "countdown", "", theme::kBody, kRight)),
      m_text_curplayer(AddText(*this, "in_turn", "", theme::kHeading, kRight)),
      m_image_weather(Add<Image>("weather")),
      m_image_winddir(Add<Image>("wind")) {
  // The texts and icons already exist, because reference members must be bound in the initialiser
  // list. They are created under the bar's root and moved into their rows below, so the order of
  // the MoveTo calls sets the order on screen.
  Panel& bar = Add<Panel>("bar", "theme/panel", Insets{8, 4});
  bar.Fill().SendToBack();
  Row& first = bar.Add<Row>("first", theme::kGap);
  Row& second = bar.Add<Row>("second", 2);
  m_text_cityname.MoveTo(first);
  m_text_timeremain.MoveTo(first);
  m_text_timeremain.Extent(kFit);
  m_text_turnremain.MoveTo(first);
  m_text_turnremain.Extent(kFit);
  for (Image* icon : {&m_image_weather, &m_image_winddir}) {
    icon->MoveTo(first);
    icon->Extent(18, 18);
  }
  // Attackers first, then defenders, each number right after its side mark.
  for (const auto& [attacker, text] : {std::pair(true, &m_text_attacker1shibing), {false, &m_text_defender1shibing}}) {
    AddSideMark(second, attacker, 10);
    text->MoveTo(second);
    text->Extent(40);
  }
  m_text_curplayer.MoveTo(second);
  m_text_curplayer.ellipsis = true;
  // Upright, the two rows stand one above the other without a gap; across, they stand side by side
  // with a gap of 16.
  OnOrientation([this, &bar](bool portrait) {
    DockTop(l2_ui_battleinfo::BarHeight(portrait));
    bar.vertical = portrait;
    bar.spacing = portrait ? 0 : 16;
  });
  // Last, so that a new bar starts in the same blank state as one that is reset later.
  Init();
}

// Until the room information comes the bar says nothing: no days, clock or sky that are not the battle's.
void l2_ui_MP_info::Init() {
  SetCityName(LANG::str("NET_FETCHING"));
  m_text_timeremain.text.clear();
  m_turnremain = 0;
  // Without this a running countdown would write a time into the clock text cleared on the next
  // line.
  timers.Cancel("countdown");
  m_text_turnremain.text.clear();
  m_text_attacker1shibing.text.clear();
  m_text_defender1shibing.text.clear();
  // Hidden until SetWeather or SetWindDir is given a value to show.
  m_image_weather.SetActive(false);
  m_image_winddir.SetActive(false);
}

void l2_ui_MP_info::SetTimeRemain(int days) { m_text_timeremain.text = DaysLeftText(days); }

// Any earlier countdown is cancelled before a new one starts, or two timers would each take off a
// second. The full time is shown at once and the first tick comes a second later; with 0 or less
// no timer is started.
void l2_ui_MP_info::SetTurnRemain(int seconds) {
  m_turnremain = seconds;
  SetTurnTime(seconds);
  timers.Cancel("countdown");
  if (seconds > 0) timers.InvokeRepeating("countdown", 1, 1, [this] { TurnRemainTimer(); });
}

void l2_ui_MP_info::TurnRemainTimer() {
  // The timer ends one tick after zero is shown: from 2 the ticks show 1, then 0, and the third
  // cancels.
  if (m_turnremain <= 0) return timers.Cancel("countdown");
  SetTurnTime(--m_turnremain);
}

void l2_ui_MP_info::SetTurnTime(int seconds) {
  seconds = std::max(seconds, 0);
  // Hours, minutes and seconds: 3725 gives 3725 / 3600 = 1, 125 / 60 = 2 and a rest of 5, shown as
  // 01:02:05.
  m_text_turnremain.text = Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void l2_ui_MP_info::StopTurnRemain() {
  // Just the text goes to zero; m_turnremain keeps its count until SetTurnRemain or Init
  // overwrites it. HoldTurnRemain differs in leaving the text alone.
  SetTurnTime(0);
  timers.Cancel("countdown");
}

void l2_ui_MP_info::SetShibing(int attacker, int defender) {
  m_text_attacker1shibing.text = std::to_string(attacker);
  m_text_defender1shibing.text = std::to_string(defender);
}

void l2_ui_MP_info::SetWeather(int weather) {
  if (weather < 1 || weather > 4) return;
  m_image_weather.SetActive(true);
  // Weather counts from 1 but the pictures from 0, so weather 3 loads weather_2.
  m_image_weather.sprite = Sprite::Load(Format("battle/weather_{0}", weather - 1));
}

void l2_ui_MP_info::SetWindDir(int wind) {
  m_image_winddir.SetActive(true);
  m_image_winddir.sprite = Sprite::Load(wind == 0 ? "battle/wind_calm" : "battle/wind_arrow");
  // One arrow picture serves all directions, turned by 45 degrees a step: 1 stays unturned, 3
  // gives 90 and 8 gives 315. Numbers outside 0 to 8 show the unturned arrow.
  m_image_winddir.rotation = wind >= 2 && wind <= 8 ? 45.f * static_cast<float>(wind - 1) : 0;
}

// --- The status veil ---

ui_status::ui_status() : Image(theme::kVeil), m_text(AddText(*this, "text", "", theme::kBanner, kCentre)) {
  Fill();
  // Keeps taps from reaching the field while the battle is being joined or left.
  blocks_input = true;
  m_text.Fill({16, 0});
  SetActive(false);
}

void ui_status::Show(std::string text) {
  m_text.text = std::move(text);
  Raise(*this);
}

// --- The army board ---

ui_mp_armyinfo::ui_mp_armyinfo()
    : Row(theme::kGap, 5),
      m_image_head(Add<ui_headimg>("head")),
      m_text_name(AddText(*this, "name", "", theme::kHeading)),
      m_text_owner(AddText(*this, "owner", "", theme::kSmall, kRight)),
      m_text_zhenxingname(AddText(*this, "formation", "", theme::kSmall)),
      m_text_wu(AddFigure(*this, "might", "WU")),
      m_text_zhi(AddFigure(*this, "wits", "ZHI")),
      m_text_tili(AddFigure(*this, "stamina", "UI_STAMINA")),
      m_text_qili(AddFigure(*this, "energy", "UI_ENERGY")),
      m_text_shibing(AddFigure(*this, "soldiers", "SHIBING")),
      m_text_shangbing(AddFigure(*this, "wounded", "UI_WOUNDED")) {
  sprite = Sprite::Load("theme/panel");  // it takes no taps: one on an army under it must reach the army
  Place(kTopLeft, {}, kArmyBoardSize);
  m_image_head.Extent(40, 50);
  Column& facts = Add<Column>("facts", 1);
  const auto line = [&facts] { return &facts.Add<Row>("line", theme::kGap); };
  Row* title = line();
  for (Text* text : {&m_text_name, &m_text_owner}) text->MoveTo(*title);
  m_text_owner.ellipsis = true;
  m_text_zhenxingname.MoveTo(*line());
  // Each figure's text sits in a node together with its caption, so the parent is moved; moving
  // the text alone would leave the caption behind.
  const auto pair = [&line](Text& left, Text& right) {
    Row* row = line();
    left.Parent()->MoveTo(*row);
    right.Parent()->MoveTo(*row);
  };
  pair(m_text_wu, m_text_zhi);
  pair(m_text_tili, m_text_qili);
  pair(m_text_shibing, m_text_shangbing);
  Row* skills = nullptr;
  for (std::size_t i = 0; i < m_text_skills.size(); ++i) {
    // A new line starts at 0, 2 and 4, giving three lines for six skills. As the first pass always
    // starts one, skills is never null when it is used.
    if (i % kSkillsALine == 0) skills = line();
    m_text_skills[i] = &AddText(*skills, Format("skill_{0}", i), "", theme::kSmall, kCentre);
    m_text_skills[i]->ellipsis = true;
  }
  SetActive(false);
}

// The army must have a hero and the hero a story, as both are used untested. The player, the
// formation and the story's fix may be missing and leave their texts empty.
void ui_mp_armyinfo::Show(const DataArmy& army) {
  const DataHero& officer = *army.m_hero;
  const DataStory& story = *officer.story;
  m_image_head.SetHeroId(officer.id);
  m_text_name.text = officer.Name();
  m_text_owner.text = army.m_player ? army.m_player->m_nickname : "";
  const FormatInfo* formation = story.GetZhenxingInfo(officer.format);
  m_text_zhenxingname.text = formation ? FormationWithGround(*formation) : "";
  m_text_wu.text = officer.WU_UI();
  m_text_zhi.text = officer.ZHI_UI();
  m_text_tili.text = std::to_string(officer.tili);
  m_text_qili.text = std::to_string(officer.qili);
  for (std::size_t i = 0; i < m_text_skills.size(); ++i) {
    // Slots beyond the officer's skills, and skills the story does not know, are blanked, so
    // nothing of the army shown before remains.
    const bool known = i < officer.skills.size() && story.fix && story.fix->GetSkillInfo(officer.skills[i]);
    m_text_skills[i]->text = known ? story.fix->GetSkillString(officer.skills[i]) : "";
  }
  m_text_shibing.text = std::to_string(officer.soldier);
  m_text_shangbing.text = std::to_string(army.m_shangbing);
  ShowFor(*this, kArmyBoardSeconds);
}

// --- The terrain board ---

ui_mp_terrian::ui_mp_terrian()
    : Column(1, 4),
      m_image_terrian(Add<Image>("picture")),
      m_text_terrian(AddText(*this, "name", "", theme::kSmall, kCentre)),
      m_text_xy(AddText(*this, "cell", "", theme::kSmall, kCentre)) {
  sprite = Sprite::Load("theme/panel");
  Place(kTopRight, {}, {TerrainBoard::kWidth, 66});
  m_image_terrian.Extent(30, 30);
  SetActive(false);
}

void ui_mp_terrian::Show(int terrain, GRIDXY xy) {
  // Any other code would ask for a picture outside the numbered set; 11, for instance, is shown as
  // NONE with its own name and picture.
  if (terrain < 0 || terrain >= kTerrains) terrain = static_cast<int>(TERRAIN::NONE);
  m_image_terrian.sprite = Sprite::Load(Format("battle/terrain_{0}", terrain));
  m_text_terrian.text = GetTerrianName(static_cast<TERRAIN>(terrain));
  m_text_xy.text = Format("{0},{1}", xy.x, xy.y);
  ShowFor(*this, kTerrainBoardSeconds);
}

// --- The players board ---

int SeatSlot(const DataMultiPlayer& player) { return (player.m_attacker ? 0 : 2) + (player.m_assist ? 1 : 0); }

ui_mp_detail::ui_mp_detail()
    : Dialog(LANG::str("UI_PLAYERS")),
      m_btn_ok(AddMainButton(panel, "ok", LANG::str("UI_OK"), WithSound([this] { Close(); }))),
      m_cur_player(AddText(panel, "in_turn", "", theme::kBody, kCentre)) {
  Row& head = AddRow(panel, "columns", theme::kLine);
  for (const char* key : {"UI_NICKNAME", "SHIBING", "UI_WOUNDED", "UI_ONLINE"}) {
    AddText(head, key, LANG::str(key), theme::kCaption, kCentre);
  }
  for (int slot = 0; slot < kSeats; ++slot) {
    Row& row = AddRow(panel, Format("seat_{0}", slot), theme::kRowHeight);
    // Slots 0 and 1 are the attackers and 2 and 3 the defenders, the same numbering as SeatSlot; a
    // change to one needs the other.
    AddSideMark(row, slot < 2, 9).name = "side";
    m_text_nickname[slot] = &AddText(row, "nickname", "", theme::kBody, kCentre);
    m_text_nickname[slot]->ellipsis = true;
    m_text_shibing[slot] = &AddText(row, "soldiers", "", theme::kBody, kCentre);
    m_text_shangbing[slot] = &AddText(row, "wounded", "", theme::kBody, kCentre);
    m_text_status[slot] = &AddText(row, "status", "", theme::kBody, kCentre);
  }
  // Both were created before the rows; moving them into the panel again puts them below the seats.
  m_cur_player.MoveTo(panel);
  m_btn_ok.MoveTo(panel);
}

void ui_mp_detail::Show(const PlayerMap& players, const std::string& current) {
  // Every seat is blanked first, since the loop below writes just the seats that are taken and a
  // player who has left would otherwise stay on the board.
  for (auto* texts : {&m_text_nickname, &m_text_shibing, &m_text_shangbing, &m_text_status}) {
    for (Text* text : *texts) text->text.clear();
  }
  // The seat follows from side and role, not from the user id. A seat holds one player: of two
  // with the same side and role, the one with the higher id would be shown.
  for (const auto& [uid, player] : players) SetPlayerInfo(SeatSlot(*player), *player);
  m_cur_player.text = LANG::format("NET_IN_TURN", current);
  Present();
}

void ui_mp_detail::SetPlayerInfo(int pos, const DataMultiPlayer& player) {
  if (pos < 0 || pos >= kSeats) return;
  const int soldiers = player.GetShibing(false);
  m_text_nickname[pos]->text = player.m_nickname;
  m_text_status[pos]->text = LANG::str(player.m_online ? "NET_ONLINE" : "NET_OFFLINE");
  m_text_shibing[pos]->text = std::to_string(soldiers);
  // GetShibing(true) includes the wounded and GetShibing(false) does not, so 900 against 750
  // leaves 150 wounded.
  m_text_shangbing[pos]->text = std::to_string(player.GetShibing(true) - soldiers);
}

// --- The result ---

Text& AddSideMark(Node& parent, bool attacker, float size) {
  // A local copy of the style, so size and typeface can be set for this mark without touching the
  // shared theme.
  TextStyle style = theme::Coloured(theme::kMapFigure, attacker ? theme::kAttacker : theme::kDefender);
  style.size = size;
  style.typeface = Typeface::Bold;
  Text& mark = AddText(parent, attacker ? "attacker_mark" : "defender_mark",
                       LANG::str(attacker ? "NET_SIDE_ATTACKER_MARK" : "NET_SIDE_DEFENDER_MARK"), style, kCentre);
  mark.Extent(kFit);
  return mark;
}

ui_mp_battlers::ui_mp_battlers()
    : Image(theme::kVeil),
      m_btn_ok(AddMainButton(*this, "ok", LANG::str("UI_OK"), WithSound([this] {
        Close();
        // LgGameOver waits for this flag frame by frame; without it the player would stay in the
        // finished battle although the report has closed.
        Clicked = true;
      }))),
      m_image_rs(Add<Image>("picture")),
      m_text_winner(AddText(*this, "winner", "", theme::kHeading, kCentre)),
      m_text_ending(AddText(*this, "ending", "", theme::kBody, kCentre)) {
  Fill();
  blocks_input = true;
  Column& report = Add<Column>("report", 2, Insets{10, 8});
  report.sprite = Sprite::Load("theme/panel");
  // The height of 0 is a start value: fit_height lets the report grow with its lines, which vary
  // as the two texts wrap and the ending may be hidden.
  report.Place(kCentre, {}, {236, 0}).fit_height = true;
  m_image_rs.MoveTo(report);
  m_image_rs.Extent(96);
  m_image_rs.fit = Image::Fit::Contain;
  for (Text* text : {&m_text_winner, &m_text_ending}) {
    text->MoveTo(report);
    text->wrap = true;
    text->fit_height = true;
  }
  Row& sides = AddRow(report, "sides", 18);
  sides.sprite = Sprite::Load("theme/row_header");
  AddText(sides, "attacker", LANG::str("UI_ATTACKER"), theme::kHeading, kCentre);
  AddText(sides, "caption", "", theme::kCaption, kCentre).Extent(80);
  AddText(sides, "defender", LANG::str("UI_DEFENDER"), theme::kHeading, kCentre);
  // The order is tied to the values array in Show, which fills the lines by index. A new line
  // needs an entry in both places and a higher kLines, and the armies must stay last because Show
  // adds their total to the last line.
  constexpr std::pair<const char*, const char*> kCaptions[kLines] = {{"first", "NET_SOLDIERS_AT_START"},
                                                                     {"fallen", "UI_DEAD"},
                                                                     {"wounded", "UI_WOUNDED"},
                                                                     {"left", "NET_SOLDIERS_LEFT"},
                                                                     {"armies_lost", "NET_ARMIES_LOST"}};
  for (int i = 0; i < kLines; ++i) {
    Row& row = AddRow(report, kCaptions[i].first, 16);
    row.sprite = Sprite::Load(i % 2 ? "theme/row_alt" : "theme/row");
    attacker_[i] = &AddText(row, "attacker", "", theme::kBody, kCentre);
    AddText(row, "caption", LANG::str(kCaptions[i].second), theme::kCaption, kCentre).Extent(80);
    defender_[i] = &AddText(row, "defender", "", theme::kBody, kCentre);
  }
  // Moved in after the lines of figures, so that the button stands at the foot of the report.
  m_btn_ok.MoveTo(report);
  m_btn_ok.Extent(theme::kButtonHeight);
  SetActive(false);
}

void ui_mp_battlers::Show(const BattleSummary& summary) {
  // Must come before the report is waited on: a click left over from an earlier report would end
  // the wait at once.
  Clicked = false;
  m_image_rs.sprite = Sprite::Load(summary.win ? "battle/win" : "battle/lose");
  // The picture follows this player's result, the headline the winning side. A beaten defender
  // sees the lose picture above the line that the attackers won.
  m_text_winner.text = LANG::format(summary.attackers_won ? "NET_ATTACKERS_WON" : "NET_DEFENDERS_WON", summary.winners);
  std::string ending;
  if (summary.ending == BattleEnd::OUT_OF_DAYS) {
    ending = LANG::format("NET_END_OUT_OF_DAYS", summary.days);
  } else if (summary.ending) {
    // The text key is built from the enumerator's name, so renaming a BattleEnd value also means
    // renaming its text.
    ending = LANG::str("ZHANBAO_END_" + EnumName(*summary.ending));
  }
  m_text_ending.text = ending;
  // Without a known ending the line is hidden and takes no room in the report.
  m_text_ending.SetActive(!ending.empty());
  for (const auto& [side, texts] : {std::pair(&summary.attacker, &attacker_), {&summary.defender, &defender_}}) {
    // Fallen is worked out from the others: 1000 at the start, 600 left and 150 wounded give 250,
    // and never less than 0. The last line then gets the side's total, so 2 armies lost out of 5
    // read 2/5.
    const int values[kLines] = {side->first, side->Fallen(), side->wounded, side->left, side->armies_lost};
    for (int i = 0; i < kLines; ++i) (*texts)[i]->text = std::to_string(values[i]);
    (*texts)[kLines - 1]->text += Format("/{0}", side->armies);
  }
  SoundManager::Instance().PlayBG(summary.win ? BGM::BATTLE_WIN : BGM::BATTLE_LOSE);
  Raise(*this);
}

}  // namespace quorvel
