/*
 * Lets a war between two factions run by itself and shows both sides' soldiers shrinking. SimWar
 * sets the names and starting totals, then alternates one exchange of AutoBattle with one Refresh
 * until the war is decided, pausing longer when an officer learns a formation. The totals must be
 * set before the first Refresh, which divides by them.
 */
#include "campaign/turn/auto_battle_panel.h"

#include "campaign/rules/auto_battle.h"
#include "core/records/story.h"

namespace quorvel {

ui_simwar::ui_simwar(ui_sysinfo& system_line)
    : Dialog(" "),
      system_line_(system_line),
      m_time_remain(AddText(panel, "days", "", theme::kCaption, kCentre)),
      attacker_(AddSide("attacker", theme::kAttacker)),
      defender_(AddSide("defender", theme::kDefender)) {}

ui_simwar::Side ui_simwar::AddSide(const std::string& side, Color color) {
  Row& line = AddRow(panel, side, theme::kLine);
  Text& lord = AddText(line, "lord", "", theme::kHeading);
  Text& soldiers = AddText(line, "soldiers", "", theme::kBody, kRight);
  Bar& strength = panel.Add<Bar>(side + "_strength", color);
  strength.Extent(10);
  return {&lord, &soldiers, &strength};
}

// With 30 days remaining this shows day 1; 1 and 0 remaining both show day 30, so the count does
// not run past the end.
void ui_simwar::Refresh(const DataBattle& battle) {
  m_time_remain.text = LANG::format("TIPS_DAY", DataBattle::kWarDays + 1 - std::max(battle.m_remaintime, 1));
  for (const Side* side : {&attacker_, &defender_}) {
    const int soldiers = battle.GetShibing(side == &attacker_, true, false, true);
    side->soldiers->text = Format("{0}/{1}", soldiers, side->total);
    // The floor of 1 avoids dividing by zero for a side that began without soldiers.
    side->strength->SetFraction(static_cast<float>(soldiers) / std::max(side->total, 1));
  }
}

Task<> ui_simwar::SimWar(DataBattle& battle) {
  AutoBattle war(battle);
  heading.text = LANG::format("TIPS_BATTLE_OF_CITY", battle.m_defend_city->Name());
  for (Side* side : {&attacker_, &defender_}) {
    const bool attacking = side == &attacker_;
    side->lord->text = (attacking ? battle.m_groupa : battle.m_groupb)->Master()->Name();
    // Taken once before any exchange, so the bars measure losses against the starting strength.
    side->total = battle.GetShibing(attacking, true, true, true);
  }
  Present();
  while (!war.Decided()) {
    const DataHero* learner = war.Exchange();
    Refresh(battle);
    if (learner) {
      const FormatInfo* formation = learner->story->GetZhenxingInfo(war.LearnedFormation());
      system_line_.ShowSysInfo(LANG::format("MSG_SB_GET_ZHENXING", learner->ToColorStr(), formation->Name()), 2);
      PlayEffect(EFFECT::SUCESS);
      co_await WaitSeconds(1);
    }
    co_await WaitSeconds(0.1f);
  }
  Close();
}

}  // namespace quorvel
