/*
 * Lets the player choose a whole number by slider or keypad. Show fixes the pool and the range,
 * and both inputs then pass through SetValue, which clamps the number and brings the slider and
 * texts into line. Finish hides the panel and raises a flag, which Choice, waiting for the panel
 * to go inactive, turns into the result.
 */
#include "ui/views/campaign/number_picker.h"

#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {

l1_ui_calc::l1_ui_calc() : Panel("theme/panel", 6) {
  spacing = 3;
  OnOrientation([this](bool portrait) {
    portrait ? Fill({0, ui_listv3::kRoomAbove, 0, 0}) : Fill({ui_listv3::kRoomBeside, 50, 0, 50});
  });
  m_shibing2 = &Add<TitleBar>("title_bar", "", WithSound([this] { Finish(NoClicked); }, EFFECT::CANCEL)).title;

  Row& figures = AddRow(*this, "figures", 18);
  figures.padding = {theme::kGap, 0};
  figures.spacing = 16;
  const auto add_figure = [&](const char* figure_name, Text*& caption) {
    Text& value = AddStat(figures, figure_name, "");
    // AddStat returns just the figure, so its caption is looked up by name beside it. Show fills
    // it in.
    caption = static_cast<Text*>(value.Parent()->Find("caption"));
    value.style = theme::kHeading;
    return &value;
  };
  m_shibing1 = add_figure("value", m_title_cur);
  m_yubei1 = add_figure("remaining", m_title_remain);

  m_slider = &AddSlider(*this, "slider");
  m_slider->whole_numbers = true;
  m_slider->on_changed = [this](float value) { SetValue(ToInt(value)); };
  BuildKeypad();
  AddMainButton(*this, "ok", LANG::str("UI_OK"), WithSound([this] { Finish(YesClicked); }));
  Close();
}

void l1_ui_calc::BuildKeypad() {
  using Keys = std::vector<std::pair<std::string, std::string>>;
  // The first string is the key's name for OnBtn, the second its caption. Zero and double zero are
  // named "10" and "100" after the factor they multiply by.
  const Keys rows[] = {{{"7", "7"}, {"8", "8"}, {"9", "9"}, {"max", LANG::str("UI_MAX")}},
                       {{"4", "4"}, {"5", "5"}, {"6", "6"}, {"min", LANG::str("UI_MIN")}},
                       {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"clear", LANG::str("UI_CLEAR")}},
                       {{"10", "0"}, {"100", "00"}, {"back", "←"}}};
  for (const Keys& keys : rows) {
    Row& row = Add<Row>("keys", spacing);
    for (const auto& [key, caption] : keys) AddButton(row, "key_" + key, caption, [this, key = key] { OnBtn(key); });
  }
}

void l1_ui_calc::Show(int initvalue, int min_value, int max_value, int remain, CALCTYPE type) {
  constexpr const char* kCaptionKeys[] = {"SHIBING", "GOLD", "FOOD", "MONTHES"};
  YesClicked = NoClicked = false;
  SetActive(true);
  m_total = initvalue + remain;
  min_ = min_value;
  // The pool limits the range: 200 plus 300 remaining turns a maximum of 1000 into 500. The outer
  // max keeps max_ from falling below min_, which std::clamp requires.
  max_ = std::max(min_, std::min(max_value, m_total));
  m_slider->SetRange(static_cast<float>(min_), static_cast<float>(max_));
  m_title_cur->text = LANG::str(kCaptionKeys[static_cast<int>(type)]);
  m_title_remain->text = LANG::str("REMAIN");
  m_yubei1->Parent()->SetActive(type != CALCTYPE::YUE);
  SetValue(initvalue);
}

void l1_ui_calc::SetValue(int value) {
  value_ = std::clamp(value, min_, max_);
  m_slider->SetValue(static_cast<float>(value_));
  m_shibing1->text = std::to_string(value_);
  m_yubei1->text = std::to_string(RemainValue());
  m_shibing2->text = Format("{0} ({1}-{2})", value_, min_, max_);
}

void l1_ui_calc::OnBtn(const std::string& key) {
  // 64 bits leave room for two more zeros: 30,000,000 times 100 no longer fits an int. Keys that
  // are words count as 0 and fall through to the comparisons by name.
  const std::int64_t present = value_, number = ParseNumber(key).value_or(0);
  std::int64_t wanted = 0;
  if (number >= 1 && number <= 9) {
    wanted = present * 10 + number;
  } else if (number == 10 || number == 100) {
    wanted = present * number;
  } else if (key == "back") {
    wanted = present / 10;
  } else if (key == "clear" || key == "min" || key == "max") {
    wanted = key == "max" ? max_ : min_;
  } else {
    return LogError("no such key: " + key);
  }
  PlayEffect(wanted > max_ ? EFFECT::FAILD : EFFECT::BTN);
  // A number above the maximum is refused, not cut: at 60 with a maximum of 500, a 7 would make
  // 607, so 60 stays. One below the minimum is raised to it by SetValue.
  if (wanted <= max_) SetValue(static_cast<int>(wanted));
}

void l1_ui_calc::Finish(bool& result) {
  Close();
  result = true;
}

Task<std::optional<int>> l1_ui_calc::Choice() {
  while (ActiveSelf()) co_await NextFrame();
  // A plain Close raises no flag, so it gives nothing, just as Back does.
  co_return YesClicked ? std::optional(value_) : std::nullopt;
}

}  // namespace quorvel
