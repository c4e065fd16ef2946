/*
 * Builds the dialogs of the city commands and turns their buttons into flags. Each Show lowers the
 * flags and fills the texts before it presents the dialog, and the buttons raise them through
 * Flag. The dialogs leave the game's records as they are: the trade dialog offers its result in
 * m_jin and m_liang, and the works dialog displays the posts in DevCfg, for the caller to apply.
 */
#include "ui/views/campaign/command_dialogs.h"

#include "campaign/rules/economy.h"
#include "engine/base/numbers.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {
namespace {

// A button's action that raises a flag and, given a dialog, hides it.
Action Flag(bool& flag, Dialog* closes, EFFECT sound = EFFECT::BTN) {
  // The flag is held by reference, so it must live as long as the button; here it is a member of
  // the dialog that owns the button. It is raised before the dialog goes away.
  return WithSound(
      [&flag, closes] {
        flag = true;
        if (closes) closes->Dismiss();
      },
      sound);
}

}  // namespace

ui_maimai::ui_maimai()
    : Dialog(LANG::str("UI_MARKET")),
      m_text_jiage(AddText(panel, "price", "", theme::kBody, kCentre)),
      m_dp(AddDropdown(panel, "mode", {LANG::str("UI_BUY_FOOD"), LANG::str("UI_SELL_FOOD")})),
      m_slider(AddSlider(panel, "slider")),
      m_text_cur_jin(AddStat(panel, "gold", LANG::str("GOLD"))),
      m_text_cur_mi(AddStat(panel, "food", LANG::str("FOOD"))) {
  AddOkBack(Flag(YesClicked, this), Flag(NoClicked, this, EFFECT::CANCEL));
  m_slider.whole_numbers = true;
  m_slider.on_changed = [this](float) { Refresh(); };
  m_dp.on_changed = [this](int) { EnterMode(); };
}

void ui_maimai::Show(const DataGroup& group) {
  YesClicked = NoClicked = false;
  // The pointer is kept for the slider's callbacks, so the group must outlive the open dialog.
  m_group = &group;
  m_mierjin = CalcMiPerJin(group);
  // Caps one trade, counted in gold, at a tenth of what GetTotalJin gives for the story.
  m_trade_value = GetTotalJin(*group.story) / 10;
  m_text_jiage.text = LANG::format("UI_FOOD_PRICE", 1, m_mierjin);
  m_dp.SetValue(0);
  // Called outright, so that the range and texts are set even if the dropdown already stood at 0.
  // It needs the group, the rate and the cap from above.
  EnterMode();
  Present();
}

void ui_maimai::EnterMode() {
  // The slider counts gold in both modes. With 1250 food at a rate of 6, a sale can bring 1250 / 6
  // = 208 gold, and a cap of 150 would cut the range to 0-150. The rate must not be zero.
  const int affordable = Buying() ? m_group->gold : m_group->food / m_mierjin;
  // Zero lies in either mode's range, so the amount of the former mode is not carried over.
  m_slider.SetValue(0);
  m_slider.SetRange(0, static_cast<float>(std::min(affordable, m_trade_value)));
  Refresh();
}

void ui_maimai::Refresh() {
  // The sign lets one formula serve both ways. From 500 gold and 1250 food at a rate of 6, buying
  // for 30 leaves 470 and 1430, while selling for 30 leaves 530 and 1070.
  const int spent = ToInt(m_slider.Value()) * (Buying() ? 1 : -1);
  m_jin = m_group->gold - spent;
  m_liang = m_group->food + m_mierjin * spent;
  m_text_cur_jin.text = Format("{0}->{1}", m_group->gold, m_jin);
  m_text_cur_mi.text = Format("{0}->{1}", m_group->food, m_liang);
}

ui_dengyong::ui_dengyong() {
  AddButton(panel, "change", LANG::str("UI_SEND_ANOTHER"), Flag(ChangeClicked, this));
  AddOkBack(Flag(YesClicked, this), Flag(NoClicked, this, EFFECT::CANCEL));
}

void ui_dengyong::Show(std::string content) {
  YesClicked = NoClicked = ChangeClicked = false;
  m_content.text = std::move(content);
  Present();
}

ui_itemctrl::ui_itemctrl() : Dialog(LANG::str("BAOWU"), 160) {
  AddMainButton(panel, "bestow", LANG::str("UI_BESTOW"), Flag(ShouyuClicked, this));
  AddButton(panel, "confiscate", LANG::str("UI_CONFISCATE"), Flag(MoshouClicked, this));
  AddButton(panel, "back", LANG::str("UI_BACK"), Flag(CancelClicked, this));
}

void ui_itemctrl::Show() {
  MoshouClicked = ShouyuClicked = CancelClicked = false;
  Present();
}

ui_proczhanfu::ui_proczhanfu() : m_content(AddText(panel, "content", "", theme::kSpeech, kCentre)) {
  color = kClear;
  Row& fates = AddRow(panel, "fates");
  m_btnchuzhan = &AddButton(fates, "execute", LANG::str("UI_EXECUTE"), Flag(ChuzhanClicked, this));
  m_btnshifang = &AddButton(fates, "release", LANG::str("UI_RELEASE"), Flag(ShifangClicked, this));
  m_btndengyong = &AddMainButton(fates, "recruit", LANG::str("UI_RECRUIT"), Flag(DengyongClicked, this));
  Row& others = AddRow(panel, "others");
  // With no dialog to close, this flag and the next can be raised while the captive's fate is
  // still open. The class lowers them just in Show, so a caller that polls for a second press must
  // lower them itself.
  m_btnmoshouitem = &AddButton(others, "confiscate", LANG::str("UI_CONFISCATE"), Flag(MoshouClicked, nullptr));
  m_btnreward = &AddButton(others, "reward", LANG::str("UI_BETTER_ODDS"), Flag(RewardClicked, nullptr));
  OnOrientation([this](bool portrait) {
    panel.Place(portrait ? kTop : kTopRight, portrait ? Vec2{0, -ui_listv3::kRoomAbove - 2} : Vec2{-12, -40},
                panel.size);
  });
}

void ui_proczhanfu::Show(const DataHero& hero, bool dengyong, bool shifang, bool chuzhan) {
  DengyongClicked = ShifangClicked = ChuzhanClicked = MoshouClicked = RewardClicked = false;
  m_content.text = LANG::format("MSG_PROCZHANFU", hero.ToColorStr());
  ui_tool::setButtonState(*m_btndengyong, dengyong);
  // The better odds concern recruiting, so this button follows the same switch.
  ui_tool::setButtonState(*m_btnreward, dengyong);
  ui_tool::setButtonState(*m_btnshifang, shifang);
  ui_tool::setButtonState(*m_btnchuzhan, chuzhan);
  ui_tool::setButtonState(*m_btnmoshouitem, !hero.items.empty());
  Present();
}

ui_dev::ui_dev() {
  heading.SetActive(true);
  // The order of these four calls must match that of `levels` in Show, which pairs them by index.
  AddWork("commerce", "SHANGYE", &CityDev::m_shangye, ShangyeClicked);
  AddWork("farming", "NONGYE", &CityDev::m_nongye, NongyeClicked);
  AddWork("dykes", "FANGZAI", &CityDev::m_fangzhai, FangzhaiClicked);
  AddWork("walls", "CHENGFANG", &CityDev::m_chengfang, ChengfangClicked);
  Row& row = AddRow(panel, "shortcuts");
  row.spacing = theme::kPadding;
  AddButton(row, "clear", LANG::str("UI_CLEAR"), Flag(ClearClicked, nullptr));
  AddButton(row, "auto", LANG::str("UI_AUTO"), Flag(AutoClicked, nullptr));
  AddOkBack(Flag(OkClicked, this), Flag(BackClicked, this, EFFECT::CANCEL));
}

void ui_dev::AddWork(const char* work, std::string_view key, DataHero* CityDev::*post, bool& flag) {
  Row& row = AddRow(panel, work);
  row.spacing = theme::kPadding;
  Column& gauge = row.Add<Column>("gauge", 1);
  Text& value = AddStat(gauge, "value", LANG::str(key));
  // The member pointer `post` tells RefreshUI which officer of DevCfg belongs on this button.
  works_.push_back({&gauge.Add<Bar>("bar"), &value, &AddButton(row, "officer", "", Flag(flag, nullptr)), post});
}

void ui_dev::Show(const DataCity& city) {
  ShangyeClicked = NongyeClicked = FangzhaiClicked = ChengfangClicked = false;
  OkClicked = BackClicked = AutoClicked = ClearClicked = false;
  heading.text = city.ToColorStr();
  const std::pair<int, int> levels[] = {{city.shangye, city.ShangyeMax},
                                        {city.nongye, city.NongyeMax},
                                        {city.zhishui, DataCity::MaxZhishui},
                                        {city.chengfang, DataCity::MaxChengfang}};
  for (std::size_t i = 0; i < works_.size(); ++i) {
    const auto [level, most] = levels[i];
    works_[i].value->text = Format("{0}/{1}", level, most);
    // A maximum of zero gives an empty bar instead of a division by zero. The casts keep the
    // fraction: 350 of 500 is 0.7, where whole numbers would give 0.
    works_[i].bar->SetFraction(most > 0 ? static_cast<float>(level) / static_cast<float>(most) : 0);
  }
  RefreshUI();
  Present();
}

void ui_dev::RefreshUI() {
  for (const Work& work : works_) {
    // Reads DevCfg afresh, so call this after changing a post while the dialog is open. A null
    // officer is a vacant post.
    const DataHero* officer = DevCfg.*work.post;
    work.officer->label.text = officer ? officer->Name() : LANG::str("UI_VACANT");
    work.officer->label.style.color = officer ? theme::kGold : kWhite;
  }
}

}  // namespace quorvel
