/*
 * Settles what follows when an army is beaten or leaves the field: its removal, its officer's fate
 * and the victor's gains. DoKill tries death, then capture, then reports an escape, and each step
 * looks at the officer's state and m_underarrest flag as the earlier ones left them. It does not
 * remove the army, so its caller also needs doArmyDead; DefeatIfSpent does both.
 */
#include "battle/rules/defeat.h"

#include "campaign/rules/experience.h"

namespace quorvel {
namespace {

constexpr int kCaptureMerit = 100;
constexpr int kRoutMerit = 50;

// A lead above 20 counts for any victor, a smaller one only for a victor of at least 100. So 105
// against 93 gives 0.05, while 95 against 83 gives 0.
float DeathChance(const DataHero& victor, const DataHero& defeated) {
  const int gap = victor.WU_PK() - defeated.WU_PK();
  if (gap > 30) return 0.2f;
  if (gap > 20) return 0.1f;
  if (victor.WU_PK() < 100) return 0;
  if (gap > 10) return 0.05f;
  return gap >= 6 ? 0.01f : 0;
}

Task<> RiskDeath(Battle& battle, l2_ui_army& victor, l2_ui_army& defeated) {
  const float chance = DeathChance(victor.Hero(), defeated.Hero());
  if (!battle.story.Config().battle_dead || chance == 0 || !battle.Roll(chance)) co_return;
  defeated.Hero().state = HEROSTATE::DEAD;
  defeated.Record().m_underarrest = false;  // a duel may have taken him already
  co_await battle.show.Box("MSG_SB_WAS_KILLED", defeated);
}

Task<> TryCapture(Battle& battle, l2_ui_army& victor, l2_ui_army& defeated, float rate) {
  // A negative rate asks for the gap in WU: 90 against 70 gives 0.2. A weaker victor stays
  // negative and leaves below without any merit.
  if (rate < 0) rate = (victor.Hero().WU() - defeated.Hero().WU()) / 100.0f;
  if (rate < 0 || !Beside(victor.GridXY(), defeated.GridXY())) co_return;
  // This comes after the test for a negative rate, so an item can rule out capture while the
  // victor still earns kRoutMerit.
  rate -= defeated.Hero().GetItemAttrValueInt(ITEM_ATTR_PREFIX::ADD_BATTLEFALLBACK) / 100.0f;
  const bool caught = rate > 0 && battle.Roll(rate);
  if (caught) {
    defeated.Record().m_underarrest = true;
    co_await battle.show.Announce(2, "MSG_SB_UNDEREST_BY_SB", defeated, victor);
  }
  AddYongming(victor.Hero(), caught ? kCaptureMerit : kRoutMerit);
}

// Neither slain nor taken: the player is told that he got away, and with how many, rather than left to wonder.
Task<> TellEscape(Battle& battle, const l2_ui_army& defeated) {
  // Soldiers can remain after a duel, which is decided by stamina and not by numbers.
  if (defeated.Shibing() > 0)
    co_return co_await battle.show.Announce(2, "MSG_SB_FLED_WITH_MEN", defeated, defeated.Shibing());
  co_await battle.show.Announce(2, "MSG_SB_FLED", defeated);
}

Task<> LearnFormation(Battle& battle, l2_ui_army& victor, const FormatInfo& formation) {
  DataHero& hero = victor.Hero();
  if (!formation.learn || formation.id == FormatInfo::FORMAT_NONE || hero.CheckZhenxingAvalid(formation.id)) co_return;
  if (!CalcGetFormation(hero, 0, battle.random)) co_return;
  hero.SetZhenxingAvalid(formation.id);
  co_await battle.show.GoodNews("MSG_SB_GET_ZHENXING", victor, formation.Name());
}

}  // namespace

void doArmyDead(Battle& battle, l2_ui_army& army) {
  army.SetDead();
  battle.DoRemoveArmy(army);
}

Task<> DoKill(Battle& battle, l2_ui_army& victor, l2_ui_army& defeated, float catch_rate) {
  co_await battle.show.BriefBox("MSG_SB_DEFEATED_SB", defeated, victor);
  // Between armies that are not enemies, the defeat is announced and has no further consequence
  // here.
  if (!victor.IsEnemyOf(defeated)) co_return;
  // An ally's officer always gets home.
  const auto at_risk = [&] { return !defeated.Record().m_assis && !defeated.Hero().Dead(); };
  if (at_risk()) co_await RiskDeath(battle, victor, defeated);
  // Asked again, because RiskDeath may just have killed him.
  if (at_risk()) co_await TryCapture(battle, victor, defeated, catch_rate);
  if (!defeated.Hero().Dead() && !defeated.Record().m_underarrest) co_await TellEscape(battle, defeated);
  co_await LearnFormation(battle, victor, defeated.Formation());
  // An officer whose grow is 10 brings 300 experience.
  co_await Reward(battle, victor, victor.Hero().grow * 15 + 150);
}

Task<> DefeatIfSpent(Battle& battle, l2_ui_army& victor, l2_ui_army& army, float catch_rate) {
  if (army.Shibing() > 0) co_return;
  // The army leaves the field before the messages of DoKill, which still reads it afterwards, so
  // removal must not end the object's life.
  doArmyDead(battle, army);
  co_await DoKill(battle, victor, army, catch_rate);
}

Task<> DoLeaveInternal(Battle& battle, l2_ui_army& army) {
  co_await battle.show.PointAndFocus(army);
  co_await battle.show.Line(2, "MSG_LEAVE_WAR", army);
  co_await battle.show.Pause(1.5f);
  // Marked as having left, not as dead, so that it does not count as destroyed.
  army.SetLeave();
  battle.DoRemoveArmy(army);
  co_await battle.show.Pause(1);
}

Task<> Reward(Battle& battle, l2_ui_army& army, int exp, int merit) {
  const std::vector<std::string> news = AddExp(army.Hero(), exp, battle.random);
  for (const std::string& line : news) co_await battle.show.GoodNews(nullptr, line);
  AddYongming(army.Hero(), merit);
}

}  // namespace quorvel
