/*
 * Runs the dialogs in which the player sets the terms of an embassy. Each constructor ties its
 * lines to fields of a result record, and `Show` resets that record and hands over to `Run`.
 * Buttons do no work of their own: they note which term was asked for, or that OK or Back was
 * pressed, and the loop in `Run` acts on it in the next frame. The closures of the lines hold
 * references to the record's fields and read `faction_`, which is null until `Run` sets it.
 */
#include "ui/views/campaign/terms_dialogs.h"

#include "ui/toolkit/table_cells.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

// Upper limit for the gold or the food of one embassy.
constexpr int kLargestGift = 10000;
constexpr int kShortestAlliance = 6;

// An empty text counts as not chosen, so an amount of 0 shows the placeholder.
std::string UnlessZero(int number) { return number == 0 ? "" : std::to_string(number); }

// Factions are compared by address, so both arguments must be the story's own records and not
// copies.
bool IsRival(const DataGroup& other, const DataGroup& own) {
  return !other.isdead && &other != &own && !isAllied(other, own);
}

}  // namespace

TermsDialog::TermsDialog(std::string_view title_key, std::string placeholder, ui_listv3& table, l1_ui_calc& picker)
    : Dialog(LANG::str(title_key)), m_text_default(std::move(placeholder)), table_(table), picker_(picker) {}

void TermsDialog::AddTerm(const char* term, std::string_view key, bool required, std::function<std::string()> value,
                          std::function<Task<>()> pick) {
  Row& row = AddRow(panel, Format("{0}_row", term));
  AddText(row, "caption", LANG::str(key));
  // The button remembers an index, since pointers into `terms_` would break when it grows. It is
  // the place that the `push_back` below fills, so nothing may be added to `terms_` in between.
  Button& button = AddButton(row, term, "", WithSound([this, index = terms_.size()] { asked_ = index; }));
  button.Flex(1.6f);
  AddIcon(button, "edit", 10).Place(kRight, {-5, 0}, {10, 10});
  button.label.Fill({4, 1, 16, 1});
  terms_.push_back({&button, required, std::move(value), std::move(pick)});
}

// `offered` is taken by value so that it lives in the coroutine while the player chooses. The
// picked row is an index into it, so the table has to keep its order. Leaving without a pick keeps
// the earlier choice.
template <typename Record>
Task<> TermsDialog::PickRow(Record*& chosen, std::vector<Record*> offered,
                            TableModel (*table)(const std::vector<Record*>&)) {
  table_.Show(table(offered), 1, 1);
  const auto picks = co_await table_.Choice();
  if (picks) chosen = offered[picks->front()];
}

Task<> TermsDialog::PickAmount(int& amount, int initial, int min, int max, int pool, Amount kind) {
  // The picker is also told what the pool holds beyond the initial amount: with 1000 in stock and
  // 300 already set, that is 700.
  picker_.Show(initial, min, max, pool - initial, kind);
  const std::optional<int> picked = co_await picker_.Choice();
  // Without an answer the old amount stays.
  amount = picked.value_or(amount);
}

void TermsDialog::AddFaction(const char* term, std::string_view key, DataGroup*& chosen, GroupFilter offered) {
  // Capturing `chosen` by reference binds to the record's field and not to the parameter, so the
  // closures stay valid after this method returns.
  AddTerm(
      term, key, true, [&] { return cells::RulerName(chosen); },
      [this, &chosen, offered] {
        // The list is gathered at the click, so the filter sees the story and the other terms as
        // they are then.
        return PickRow(chosen, faction_->story->GetGroupByFilter(offered), Listv3Helper::FromGrouplist);
      });
}

void TermsDialog::AddCity(DataCity*& chosen, CityFilter offered) {
  AddTerm(
      "city", "CITY", true, [&] { return cells::NameOf(chosen); },
      [this, &chosen, offered] {
        return PickRow(chosen, faction_->story->GetCitys(offered), Listv3Helper::FromCitylist);
      });
}

void TermsDialog::AddEnvoy(DataHero*& chosen) {
  // `faction_` is read through `this` at each call, because it is not yet set when the constructor
  // builds this filter.
  const HeroFilter is_free = [this](const DataHero& hero) { return hero.group == faction_ && hero.isFree(); };
  AddTerm(
      "envoy", "UI_ENVOY", true, [&] { return cells::NameOf(chosen); },
      [this, &chosen, is_free] {
        return PickRow(chosen, faction_->story->GetHeroByFilter(is_free), Listv3Helper::FromHerolist);
      });
}

void TermsDialog::AddGift(Amount kind, int& amount) {
  const bool gold = kind == Amount::JIN;
  AddTerm(
      gold ? "gold" : "food", gold ? "GOLD" : "FOOD", false, [&] { return UnlessZero(amount); },
      [=, this, &amount] {
        return PickAmount(amount, amount, 0, kLargestGift, gold ? faction_->gold : faction_->food, kind);
      });
}

void TermsDialog::AddBribe(int& amount) {
  // The number is shown even when it is 0, so this line has no placeholder.
  AddTerm(
      "gold", "GOLD", false, [&] { return std::to_string(amount); },
      [this, &amount] {
        // The smaller of stock and limit: 800 gold allows 800, and 25000 gold allows 10000.
        const int most = std::min(faction_->gold, kLargestGift);
        return PickAmount(amount, 0, 0, most, most, Amount::JIN);
      });
}

void TermsDialog::AddMonths(int& months) {
  constexpr int kLongest = DataRelation::JieMengMonthMax;
  // The longest term serves as the pool, so the picker is told how many months are left up to it.
  AddTerm(
      "months", "MONTHES", false, [&] { return UnlessZero(months); },
      [this, &months] { return PickAmount(months, months, kShortestAlliance, kLongest, kLongest, Amount::YUE); });
}

// Has to be called by each constructor, since `ReFreshUI` uses `m_btn_ok` without a check.
void TermsDialog::AddButtons() {
  m_btn_ok = &AddOkBack(WithSound([this] { OnYes = true; }), WithSound([this] { OnNo = true; }, EFFECT::CANCEL)).ok;
}

Task<> TermsDialog::Run(DataGroup& curgroup) {
  faction_ = &curgroup;
  // Answers and requests of an earlier round would otherwise end this one or open a picker at
  // once.
  OnYes = OnNo = false;
  asked_.reset();
  Present();
  // The loop also ends when something else hides the dialog; then both `OnYes` and `OnNo` stay
  // false.
  while (!OnYes && !OnNo && ActiveSelf()) {
    ReFreshUI();
    co_await NextFrame();
    if (!asked_) continue;
    panel.SetActive(false);  // a picker would cover half of it
    // The request is cleared before the wait, so one click opens one picker. The next round of the
    // loop shows the new value.
    co_await terms_[*std::exchange(asked_, std::nullopt)].pick();
  }
  Close();
}

void TermsDialog::ReFreshUI() {
  bool complete = true;
  for (const Term& term : terms_) {
    const std::string value = term.value();
    term.button->label.text = value.empty() ? m_text_default : value;
    term.button->label.style.color = value.empty() ? theme::kFadedPaper : theme::kGold;
    // One empty required term is enough to make the dialog incomplete; optional ones do not count.
    complete &= !term.required || !value.empty();
  }
  ui_tool::setButtonState(*m_btn_ok, complete);
  // Brings back the panel that `Run` hides for a picker.
  panel.SetActive(true);
}

ui_jiemeng::ui_jiemeng(ui_listv3& table, l1_ui_calc& picker)
    : TermsDialog("UI_ALLIANCE", LANG::str("BTN_SELECT"), table, picker) {
  AddFaction("faction", "GROUP", m_jiemeng.m_dest_group, [this](auto& other) { return IsRival(other, *faction_); });
  AddGift(Amount::JIN, m_jiemeng.m_jin);
  AddGift(Amount::LIANG, m_jiemeng.m_liang);
  AddMonths(m_jiemeng.m_qixian);
  AddEnvoy(m_jiemeng.m_shizhe);
  AddButtons();
}

Task<> ui_jiemeng::Show(DataGroup& curgroup) {
  // Assigning in place keeps the addresses that the terms refer to. The source faction is set
  // afterwards because the reset clears it.
  m_jiemeng = {};
  m_jiemeng.m_source_group = &curgroup;
  return Run(curgroup);
}

ui_WJjingong::ui_WJjingong(ui_listv3& table, l1_ui_calc& picker)
    : TermsDialog("UI_TRIBUTE", LANG::str("BTN_SELECT"), table, picker) {
  // Unlike the other dialogs, allies are offered here too.
  AddFaction("faction", "GROUP", m_jingong.m_dest_group,
             [this](const DataGroup& other) { return !other.isdead && &other != faction_; });
  AddGift(Amount::JIN, m_jingong.m_jin);
  AddGift(Amount::LIANG, m_jingong.m_liang);
  AddEnvoy(m_jingong.m_shizhe);
  AddButtons();
}

Task<> ui_WJjingong::Show(DataGroup& curgroup) {
  m_jingong = {};
  return Run(curgroup);
}

ui_WJErhujingshi::ui_WJErhujingshi(ui_listv3& table, l1_ui_calc& picker)
    : TermsDialog("UI_RIVALRY", LANG::str("BTN_SELECT"), table, picker) {
  // Each of the two filters leaves out the other line's current choice, so the same faction cannot
  // be chosen twice.
  AddFaction("faction_a", "UI_FACTION_BRIBED", m_erhu.m_groupa,
             [this](const DataGroup& other) { return IsRival(other, *faction_) && &other != m_erhu.m_groupb; });
  AddFaction("faction_b", "UI_FACTION_AGAINST", m_erhu.m_groupb,
             [this](const DataGroup& other) { return IsRival(other, *faction_) && &other != m_erhu.m_groupa; });
  AddBribe(m_erhu.m_jin);
  AddEnvoy(m_erhu.m_shizhe);
  AddButtons();
}

Task<> ui_WJErhujingshi::Show(DataGroup& curgroup) {
  m_erhu = {};
  return Run(curgroup);
}

ui_WJQuhutunlang::ui_WJQuhutunlang(ui_listv3& table, l1_ui_calc& picker)
    : TermsDialog("UI_REVOLT", LANG::str("BTN_SELECT"), table, picker) {
  AddCity(m_quhu.m_dest_city, [this](const DataCity& city) {
    // The city needs an owner whose master is in another city, a `Taishou`, and a rival of the
    // player's faction as its owner. The null checks come first because the later tests follow
    // those pointers.
    const DataHero* lord = city.m_group ? city.m_group->Master() : nullptr;
    return lord && lord->city != &city && city.Taishou() && IsRival(*city.m_group, *faction_);
  });
  AddBribe(m_quhu.m_jin);
  AddEnvoy(m_quhu.m_shizhe);
  AddButtons();
}

Task<> ui_WJQuhutunlang::Show(DataGroup& curgroup) {
  m_quhu = {};
  return Run(curgroup);
}

}  // namespace quorvel
