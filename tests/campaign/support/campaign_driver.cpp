/*
 * Brings the campaign scene into a wanted state and clicks through it as a player would. A test
 * sets up a story, may stage a finished war in it, and enters the scene with the reason for the
 * entry. `PlayUntil` then lets frames pass, testing its condition and answering waiting boxes
 * until the condition holds.
 */
#include "campaign/support/campaign_driver.h"

#include "campaign/rules/war.h"

namespace quorvel {

DataStory& SetUpCampaign(GameDriver& game, int sid, std::initializer_list<int> humans) {
  DataStory& story = game.StartBareStory(sid);
  for (int id : humans) story.GetGroup(id)->isplayer = true;
  return story;
}

l1_logic& EnterCampaign(GameDriver& game, L1_INTERRUPT reason) {
  // The reason is static and must be set before the scene loads, since the scene instance is only
  // there afterwards.
  l1_logic::m_interrupt = reason;
  game.stage().LoadSceneNow(l1_logic::kScene);
  return *l1_logic::Instance();
}

DataBattle& StageWar(DataCity& from, DataCity& city, bool won) {
  DataStory& story = *city.story;
  DataBattle& war = *(story.m_battle = std::make_shared<DataBattle>());
  war.m_defend_city = &city;
  war.m_groupa_id = from.m_groupid;
  war.m_groupb_id = city.m_groupid;
  war.m_groupa_armylist = CityHero2DArmy(war, from);
  war.m_groupb_armylist = CityHero2DArmy(war, city);
  // The battle is linked once its sides and both army lists are in place.
  war.linkBattle(story);
  war.m_win = won;
  return war;
}

void ClickAway(l1_logic& logic) {
  if (logic.m_ui_confirm.ActiveSelf()) return logic.m_ui_confirm.OnBtnOkInternal();
  // A report does not end the function as the other boxes do, so a message or a spoken line can be
  // answered in the same call.
  if (logic.m_uizhanbao.ActiveSelf()) logic.m_uizhanbao.Clicked = true;
  if (logic.m_ui_msgbox.ActiveSelf()) return logic.m_ui_msgbox.OnClicked();
  if (logic.m_talkbox.ActiveSelf() && logic.m_talkbox.on_click) logic.m_talkbox.on_click();
}

void PlayUntil(GameDriver& game, const std::function<bool()>& condition) {
  constexpr float kLongestMonth = 600;
  const auto reached = [&] {
    // The condition comes before the click, so a box that a caller waits for is still open when
    // the wait ends.
    if (condition()) return true;
    if (l1_logic* logic = l1_logic::Instance()) ClickAway(*logic);
    return false;
  };
  game.Until(reached, kLongestMonth);
}

l1_logic& PlayUntilIdle(GameDriver& game) {
  PlayUntil(game, [] { return l1_logic::Instance() && l1_logic::Instance()->m_ui_l1_cmd.ActiveSelf(); });
  return *l1_logic::Instance();
}

}  // namespace quorvel
