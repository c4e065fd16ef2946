/*
 * Fills the posts that a death leaves empty and ends a faction, or the whole game, when nobody is
 * left to carry on. A death enters at OnHereDead; a lost lord leads through ReplaceLord to either
 * SelectMaster or GroupDead, and a lost governor to SelectTaishou. GroupDead goes on to CheckDead,
 * which may leave for the start scene and then never returns to its caller. FillVacancies makes
 * the same repairs for posts found empty without a death at hand.
 */
#include "campaign/turn/succession.h"

#include "campaign/ai/decisions.h"
#include "campaign/rules/faction_changes.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "campaign/turn/player_decisions.h"
#include "core/services/misc.h"
#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

Task<> LeaveGame() {
  Misc::LoadScene("startscene");
  // Never finishes, so that no caller plays on in a finished game while the scene is being
  // replaced.
  for (;;) co_await NextFrame();
}

}  // namespace

Task<> SelectTaishou(l1_logic& logic, DataCity& city) {
  if (city.m_herolist.empty()) {
    LogInfo(city.name + " empty:");
    co_return;
  }
  // A sole officer, or a lord present in the city, leaves nothing to ask, so even a human faction
  // gets its governor automatically.
  const bool obvious = city.m_herolist.size() == 1 || std::ranges::any_of(city.m_herolist, &DataHero::isMaster);
  if (obvious || !city.m_group->isplayer) {
    AISelectNewTaishou(city);
    LogInfo(city.name + " auto select taishou:" + city.Taishou()->DebugName());
    co_return;
  }
  const std::string request = LANG::format("MSG_SELECT_TAISHOU", city.ToColorStr());
  logic.Tip(request);
  co_await logic.Message(request);
  co_await RenmingTaishouInternalCoroutine(logic, city, true);
}

Task<> CheckNeedTaishou(l1_logic& logic) {
  for (DataCity* city : logic.story().cities.All()) {
    if (city->m_group && !city->Taishou()) co_await SelectTaishou(logic, *city);
  }
}

Task<> SelectMaster(l1_logic& logic, DataGroup& group, const DataHero& lastMaster) {
  // The old lord must be gone by now: PlayerSelectNewMaster asks only while the faction has none.
  if (group.masterid != DataHero::ID_INVALID) LogError("group.m_masterid must be 0");
  if (group.isplayer) {
    co_await PlayerSelectNewMaster(logic, group);
  } else {
    AISelectNewMaster(group, lastMaster);
    co_await logic.Announce(LANG::format("HAPPEN_BECOME_LORD", LordName(group)), 3);
  }
  for (DataCity* city : group.GetCities()) {
    // A computer faction reconsiders all its cities under the new lord; a human one is asked only
    // about vacant ones.
    if (!group.isplayer || !city->Taishou()) co_await SelectTaishou(logic, *city);
  }
  RefreshZhongByNewMaster(group);
}

Task<> GroupDead(l1_logic& logic, DataGroup& group, const DataHero& lastMaster) {
  // Marked first, because both the refresh and CheckDead at the end go by this flag.
  group.isdead = true;
  logic.UpdateMetaGroup();
  co_await logic.m_uievent.Show(EVENT_ID::GROUP_DEAD, LANG::format("MSG_GROUP_DEAD", lastMaster.ToColorStr()));
  GroupDead(group);
  co_await CheckDead(logic);
}

Task<> ReplaceLord(l1_logic& logic, DataGroup& group, const DataHero& lastMaster) {
  if (group.GetDataHeros().empty()) return GroupDead(logic, group, lastMaster);
  return SelectMaster(logic, group, lastMaster);
}

Task<> OnHereDead(l1_logic& logic, DataHero& hero) {
  // Faction, city and posts are noted before HeroDead, which may clear them.
  DataGroup* group = hero.group;
  DataCity* city = hero.city;
  const bool was_lord = hero.isMaster();
  const bool was_governor = hero.taishou;
  // A story's script may order a death while the player is giving commands.
  const bool was_idle = logic.m_ui_l1_cmd.ActiveSelf();
  HeroDead(hero);
  if (!group || (!was_lord && !was_governor)) co_return;
  if (was_idle) logic.CmdDisable();
  if (was_lord) {
    // A lord who also governed needs no second call, since SelectMaster looks after the faction's
    // cities as well.
    co_await ReplaceLord(logic, *group, hero);
  } else {
    co_await SelectTaishou(logic, *city);
  }
  if (!was_idle) co_return;
  logic.UpdateMetaGroup();
  // The dead man may have been the last officer of the faction in turn; its month then ends
  // instead of going back to commands.
  logic.CurGroup()->isdead ? logic.EndTurn() : logic.CmdIdle();
}

Task<> FillVacancies(l1_logic& logic) {
  // Stands in when no former lord is on record; static, so that the reference holds across the
  // waits.
  static const DataHero nobody;
  DataStory& story = logic.story();
  for (DataGroup* group : story.Groups()) {
    if (group->isdead || group->Master()) continue;
    const DataHero* last = group->premasters.empty() ? nullptr : story.GetHero(group->premasters.back());
    co_await ReplaceLord(logic, *group, last ? *last : nobody);
  }
  co_await CheckNeedTaishou(logic);
}

Task<> CheckWin(l1_logic& logic) {
  DataStory& story = logic.story();
  const std::vector<DataGroup*> living = story.GetGroupByFilter([](const DataGroup& group) { return !group.isdead; });
  // Exactly one living faction wins, be it human or computer; none at all is no victory.
  if (living.size() != 1) co_return;
  co_await story.m_scriptContent->Handle_GameWin();
  logic.m_uievent.Show(EVENT_ID::PLAYER_WIN);
  const std::vector<std::string> pages = {
      LANG::format("MSG_WIN_GAME", LordName(*living.front()), story.Year(), story.Month()), LANG::str("MSG_AUTHOR")};
  co_await logic.m_ui_msgbox.Open(pages);
  // Recorded before leaving, as nothing after LeaveGame would run.
  Datacenter::Instance().SetPassed(story.sid);
  co_await LeaveGame();
}

Task<> CheckDead(l1_logic& logic) {
  const auto plays_on = [](const DataGroup* group) { return group->isplayer && !group->isdead; };
  // One living human faction is enough to play on, and a spectated game does not end here at all.
  if (logic.spectating || std::ranges::any_of(logic.story().groups, plays_on)) co_return;
  co_await logic.story().m_scriptContent->Handle_GameOver();
  co_await logic.Message(LANG::str("MSG_GAME_OVER"));
  co_await LeaveGame();
}

}  // namespace quorvel
