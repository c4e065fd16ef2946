/*
 * Moves the calendar on by one month and applies what the new month brings. The steps run strictly
 * one after another, because each is awaited and may stop for an announcement or a decision of the
 * player. The script and the filling of vacancies come first, then the seasonal work with the
 * yearly work inside it, then research, alliances, deaths, food and pay. The markers and summaries
 * are refreshed at the very end, when all of these have had their effect.
 */
#include "campaign/turn/month.h"

#include "campaign/rules/ageing.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/experience.h"
#include "campaign/rules/faction_changes.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/upkeep.h"
#include "campaign/turn/succession.h"
#include "core/records/story_host.h"
#include "core/storage/log.h"
#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr int kHarvestMonth = 7;
constexpr int kGovernorExp = 250, kGovernorMerit = 50;
constexpr int kMostCitiesNamed = 3;

bool IsHuman(const DataCity& city) { return city.m_group && city.m_group->isplayer; }

Task<> UpdateHeroGrow(l1_logic& logic) {
  for (DataHero* hero : logic.story().GetHeroByFilter(isOfAge)) {
    const DataHero* patron = ComeOfAge(*hero);
    if (patron && patron->group->isplayer) {
      co_await logic.Message(
          LANG::format("HAPPEN_FOLLOW", hero->ToColorStr(), patron->ToColorStr(), LordName(*patron->group)));
    }
    // With a patron the newcomer enters service in the patron's city; without one he goes to
    // HeroGoXiaye. A human faction has read its message by then.
    patron ? HeroGoWork(*hero, *patron->city) : HeroGoXiaye(*hero);
  }
  co_await NextFrame();
}

Task<> OnYearIncrease(l1_logic& logic) {
  co_await UpdateHeroGrow(logic);
  for (DataGroup* group : logic.story().groups) {
    if (group->isplayer && !group->isdead) group->m_marketmask = GenNewMarketMask(*group);
  }
}

Task<> UpdateBaodongSeason(l1_logic& logic) {
  for (DataCity* city : logic.story().cities.All()) {
    if (!RollRiot(*city)) continue;
    logic.MoveCamToCity(city->id);
    co_await logic.Announce(LANG::format("HAPPEN_RIOTS", city->ToColorStr()), 2);
    SufferRiot(*city);
  }
}

Task<> UpdateSeasonCity(l1_logic& logic) {
  std::string grown;
  int named = 0;
  for (DataCity* city : logic.story().cities.All()) {
    const CityDrift drift = DriftCity(*city);
    // Only the first three grown cities of human factions are named: if A, B, C and D grow, the
    // line reads "A,B,C". The comma is left out while the counter is still 0.
    if (drift.grew && IsHuman(*city) && named < kMostCitiesNamed) grown += (named++ ? "," : "") + city->ToColorStr();
    // A move of people is told only when it crosses between human and other cities. An unowned
    // refuge counts as not human, and moves between two human or two computer cities pass in
    // silence.
    if (drift.refuge && city->m_group && IsHuman(*city) != IsHuman(*drift.refuge)) {
      co_await logic.Announce(
          LANG::format("HAPPEN_PEOPLE_MOVE", city->ToColorStr(), drift.emigrants, drift.refuge->ToColorStr()), 2);
    }
  }
  if (named > 0) co_await logic.Announce(LANG::format("HAPPEN_PEOPLE_ADD", grown), 2);
}

Task<> UpdateSeasonTaishouIndepentent(l1_logic& logic) {
  for (DataCity* city : BreakAwayCandidates(logic.story())) {
    // Even a city that wants to break away may yield no rebels; then it is passed over without a
    // word.
    const DataGroup* rebels = WantsIndependence(*city) ? CityIndepentent(*city) : nullptr;
    if (!rebels) continue;
    logic.MoveCamToCity(city->id);
    logic.UpdateMetaGroup();
    co_await logic.Announce(LANG::format("MSG_CITY_INDEPENDENT", LordName(*rebels)), 5);
  }
}

Task<> OpenSeason(l1_logic& logic) {
  DataStory& story = logic.story();
  co_await logic.m_uiseson.Show(story.Season());
  // The yearly work is reached only from here, so January has to be a month that opens a season.
  if (story.Month() == 1) co_await OnYearIncrease(logic);
  co_await UpdateBaodongSeason(logic);
  GrowHuangjin(story);
  // Not awaited, unlike Announce: the line stands while the updates below are already running.
  logic.m_uisysinfo.ShowSysInfo(LANG::str("GOT_GOLD"), 2);
  UpdateHeroMiscSeason(story);
  co_await UpdateSeasonCity(logic);
  co_await UpdateSeasonTaishouIndepentent(logic);
  co_await WaitSeconds(2);
}

Task<> UpdateTechMonth(l1_logic& logic) {
  for (DataGroup* group : logic.story().Groups()) {
    if (group->isdead) continue;
    const std::optional<TECH_ITEM> finished = AdvanceResearch(*group);
    if (!group->isplayer) {
      // A computer faction gets to choose every month, whether or not something was finished; a
      // human one is only told of a completed item.
      AIChooseResearch(*group);
    } else if (finished) {
      PlayEffect(EFFECT::SUCESS);
      co_await logic.Announce(LANG::format("HAPPEN_TECH_COMPLETED", TechData::GetItemNameRichText(*finished)), 3);
    }
  }
}

Task<> UpdateMonthJiemeng(l1_logic& logic) {
  for (DataRelation* relation : logic.story().relations.All()) {
    if (relation->jmm <= 0) continue;
    // The count drops first and the end is told on reaching 0: 3 becomes 2 in silence, 1 becomes 0
    // with an announcement. A relation already at 0 was skipped above. If either faction cannot be
    // found the count still falls, but nothing is shown.
    relation->SetJmm(relation->jmm - 1);
    const DataGroup* a = logic.story().GetGroup(relation->groupa);
    const DataGroup* b = logic.story().GetGroup(relation->groupb);
    if (relation->jmm > 0 || !a || !b) continue;
    co_await logic.Announce(LANG::format("HAPPEN_ALLY_END", LordName(*a), LordName(*b)), 2);
  }
}

Task<> UpdateMonthHeroDead(l1_logic& logic) {
  for (DataHero* hero : logic.story().GetHeroByFilter(isLifespanReached)) {
    if (!RollDeathOfAge()) continue;
    Log::Run(Format("{0} dead in {1}", hero->DebugName(), logic.story().Year()));
    if (hero->group)
      co_await logic.Announce(LANG::format("HAPPEN_DEAD", LordName(*hero->group), hero->ToColorStr()), 2);
    // This comes after the announcement, which names the faction's present lord; the call may put
    // another in his place.
    co_await OnHereDead(logic, *hero);
  }
  co_await NextFrame();
}

Task<> UpdateMonthCity(l1_logic& logic) {
  for (DataCity* city : logic.story().cities.All()) {
    // Cleared before the test for an owner, so that unowned cities lose the mark too.
    city->hasbattle = false;
    if (!city->m_group) continue;
    const int eaten = FeedSoldiers(*city);
    if (logic.debug_log_liang) LogInfo(Format("{0} liang-{1}", city->name, eaten));
    if (DataHero* governor = city->Taishou()) {
      co_await logic.AddExp(*governor, kGovernorExp);
      AddYongming(*governor, kGovernorMerit);
    }
  }
}

}  // namespace

Task<> OnMonthIncreace(l1_logic& logic) {
  DataStory& story = logic.story();
  // Month 12 of year 200 becomes 13 here, and so month 1 of year 201.
  if (++story.player.month > 12) {
    story.player.month = 1;
    ++story.player.year;
  }
  co_await story.m_scriptContent->Handle_L1Month();
  // Lords are in place before the later steps, whose announcements would otherwise carry an empty
  // name for a faction without one.
  co_await FillVacancies(logic);
  logic.UpdateBGBySeason();
  logic.m_ui_info.SetTime(story.Year(), story.Month());
  if (OpensSeason(story.Month())) co_await OpenSeason(logic);
  if (story.Month() == kHarvestMonth) {
    GrowBingliang(story);
    co_await logic.Announce(LANG::str("GOT_FOOD"), 2);
  }
  co_await UpdateTechMonth(logic);
  co_await UpdateMonthJiemeng(logic);
  ResetAllHeroAct(story);
  if (story.Config().life_dead) co_await UpdateMonthHeroDead(logic);
  co_await UpdateMonthCity(logic);
  UpdateGroupMonth(story);
  UpdatePay(story);
  CalcAllShengwang(story);
  logic.UpdateMetaGroup();
}

}  // namespace quorvel
