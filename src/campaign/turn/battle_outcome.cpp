/*
 * Carries a finished war over into the campaign. ProcBattleResult makes the general adjustments
 * and then lets ProcBattleData bury the dead, judge the captives, move the survivors, and name new
 * lords and governors, in that order. The army lists it works on are the record's own, so an army
 * struck off by one step is gone for the next. Captives who change sides and cities that may lack
 * a governor are collected on the way and dealt with near the end. Taking an unowned city has its
 * own short path.
 */
#include "campaign/turn/battle_outcome.h"

#include "campaign/ai/decisions.h"
#include "campaign/rules/aftermath.h"
#include "campaign/rules/economy.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/personnel.h"
#include "campaign/turn/player_decisions.h"
#include "campaign/turn/succession.h"
#include "core/storage/log.h"
#include "core/store/run_mode.h"
#include "engine/base/engine_log.h"
#include "ui/toolkit/tables.h"

namespace quorvel {
namespace {

using Choice = CampaignSteps::Choice;

std::vector<DataHero*> OfficersOf(const ArmyList& armies) {
  std::vector<DataHero*> officers;
  for (const DataArmy* army : armies) officers.push_back(army->m_hero);
  return officers;
}

// One war's outcome while it is being applied. The two army lists are the war record's own.
class ProcBattleData {
 public:
  // Side a is the attacker, and m_win says that it won. Winner and loser are sorted out once here,
  // so later steps seldom ask which side attacked. Both lords are remembered as they were before
  // the dead are removed, because the succession needs the old lord.
  ProcBattleData(l1_logic& logic, DataBattle& battle)
      : logic_(logic),
        battle_(battle),
        CurCity(*battle.m_defend_city),
        WinGroup(*logic.story().GetGroup(battle.m_win ? battle.m_groupa_id : battle.m_groupb_id)),
        LoseGroup(*logic.story().GetGroup(battle.m_win ? battle.m_groupb_id : battle.m_groupa_id)),
        MasterWin(WinGroup.Master()),
        MasterLose(LoseGroup.Master()),
        WinGroupList(battle.m_win ? battle.m_groupa_armylist : battle.m_groupb_armylist),
        LoseGroupList(battle.m_win ? battle.m_groupb_armylist : battle.m_groupa_armylist) {}

  Task<> Apply();

 private:
  void RecoreNeedTaishou(DataCity& city);
  void NoteVacancy(const DataHero& leaver);
  void ProcDead(ArmyList& armies);
  Task<> BuryAllies();
  void CollectNoWarZhanfu();
  Task<> ProcZhanfu();
  Task<> Judge(DataArmy& army);
  Task<> CarryOutFate(DataArmy& army);
  Task<> OnAttackWin();
  Task<DataCity*> ChooseRetreat();
  Task<> Evacuate();
  Task<> Garrison();
  Task<> MarchHome();

  l1_logic& logic_;
  DataBattle& battle_;
  DataCity& CurCity;
  DataGroup &WinGroup, &LoseGroup;
  DataHero *MasterWin, *MasterLose;
  ArmyList &WinGroupList, &LoseGroupList;
  // Captives who change sides wait here, outside both army lists, until it is clear who holds the
  // city.
  ArmyList JoinList;
  // Cities that may have lost their governor, each listed once; whether one is still lacking is
  // checked at the end.
  CityList NeedSelectTaishou;
};

Task<> ProcBattleData::Apply() {
  Log::Run("PBR:win:" + WinGroup.DebugName());
  const DataHero* attacker = battle_.m_win ? MasterWin : MasterLose;
  co_await logic_.Announce(
      LANG::format(battle_.m_win ? "HAPPEN_WIN_BATTLE" : "HAPPEN_LOSE_BATTLE", attacker->ToColorStr()), 2);
  // The dead go first, so that none of them is judged, sent home or left as garrison.
  ProcDead(WinGroupList);
  ProcDead(LoseGroupList);
  // The captives need a judge.
  if (!WinGroup.Master() && !WinGroup.GetDataHeros().empty()) {
    // MasterWin still points to the fallen lord here and names the one to be replaced. It is read
    // again afterwards, so later messages and joining officers refer to the new lord.
    co_await SelectMaster(logic_, WinGroup, *MasterWin);
    MasterWin = WinGroup.Master();
  }
  if (battle_.m_win) CollectNoWarZhanfu();
  co_await ProcZhanfu();
  if (battle_.m_win) {
    co_await OnAttackWin();
  } else {
    co_await MarchHome();
  }
  // The city has an owner here if the defender held it or the winner moved in. Otherwise the new
  // men go to the lord's own city. Joining them earlier would place them in a city whose owner is
  // still unsettled.
  for (const DataArmy* army : JoinList) HeroJoin(*army->m_hero, CurCity.m_group ? CurCity : *MasterWin->city);

  if (!LoseGroup.isdead && !LoseGroup.Master()) co_await ReplaceLord(logic_, LoseGroup, *MasterLose);
  if (!WinGroup.Master()) co_await ReplaceLord(logic_, WinGroup, *MasterWin);
  co_await BuryAllies();
  // Governors come last, when all moves, deaths and joins are over; a city that has gained one
  // meanwhile is skipped.
  for (DataCity* city : NeedSelectTaishou) {
    if (!city->Taishou()) co_await SelectTaishou(logic_, *city);
  }
}

void ProcBattleData::RecoreNeedTaishou(DataCity& city) {
  if (std::ranges::count(NeedSelectTaishou, &city) == 0) NeedSelectTaishou.push_back(&city);
}

// Call it before the officer dies, leaves or moves, since it reads his office and his city as they
// are now.
void ProcBattleData::NoteVacancy(const DataHero& leaver) {
  if (leaver.taishou) RecoreNeedTaishou(*leaver.city);
}

// Walks over a copy because it strikes armies off the list itself. A fallen lord is not replaced
// here; Apply does that later.
void ProcBattleData::ProcDead(ArmyList& armies) {
  for (DataArmy* army : ArmyList(armies)) {
    if (!army->m_hero->Dead()) continue;
    NoteVacancy(*army->m_hero);
    std::erase(armies, army);
    HeroDead(*army->m_hero);
  }
}

// An ally's officer who fell would otherwise stay on in his city, dead.
Task<> ProcBattleData::BuryAllies() {
  ArmyList allies = battle_.m_allya_armylist;
  allies.insert(allies.end(), battle_.m_allyb_armylist.begin(), battle_.m_allyb_armylist.end());
  std::vector<DataHero*> fallen = OfficersOf(allies);
  std::erase_if(fallen, [](const DataHero* hero) { return !hero->Dead() || !hero->city; });
  // All leave before any is replaced, so that none of them is chosen.
  std::vector<std::pair<DataGroup*, DataHero*>> lords;
  for (DataHero* hero : fallen) {
    NoteVacancy(*hero);
    // The faction is written down before HeroDead, so the succession does not depend on what the
    // dead man's record still holds.
    if (hero->isMaster()) lords.emplace_back(hero->group, hero);
    HeroDead(*hero);
  }
  for (const auto& fallen_lord : lords) co_await ReplaceLord(logic_, *fallen_lord.first, *fallen_lord.second);
}

// Officers in the fallen city who fought in no army are captured too: with five in the city and
// three in the list, two new armies under arrest are added. ProcDead must come first, or the
// fallen, already struck off the list, could be picked up again as captives.
void ProcBattleData::CollectNoWarZhanfu() {
  for (DataHero* hero : CurCity.m_herolist) {
    if (std::ranges::count(LoseGroupList, hero, &DataArmy::m_hero) > 0) continue;
    LoseGroupList.emplace_back(battle_.NewArmy(*hero))->m_underarrest = true;
  }
}

// A captured lord is judged before his officers, and the others keep their order. The loop runs
// over a copy because CarryOutFate removes armies from the real list.
Task<> ProcBattleData::ProcZhanfu() {
  std::stable_partition(LoseGroupList.begin(), LoseGroupList.end(),
                        [](const DataArmy* army) { return army->m_underarrest && army->m_hero->isMaster(); });
  const ArmyList losers = LoseGroupList;
  for (DataArmy* army : losers) {
    if (!army->m_underarrest) continue;
    co_await Judge(*army);
    co_await CarryOutFate(*army);
  }
}

// A winner without a lord releases everyone. In the test mode a computer winner decides nothing,
// and the state the army already has is carried out.
Task<> ProcBattleData::Judge(DataArmy& army) {
  if (!WinGroup.Master()) {
    army.m_zhanfustate = ZHANFU_STATE::RELEASE;
  } else if (WinGroup.isplayer) {
    co_await PlayerProcZhanfu(logic_, WinGroup, army);
  } else if (!RunMode::l1_test) {
    AIProcZhanfu(WinGroup, army);
  }
}

// The killed and the joining are struck off the losing list, while the released stay on it and so
// take part in the retreat or the march home. Any state other than KILL or JOIN counts as a
// release.
Task<> ProcBattleData::CarryOutFate(DataArmy& army) {
  DataHero& captive = *army.m_hero;
  if (army.m_zhanfustate == ZHANFU_STATE::KILL) {
    co_await logic_.Announce(LANG::format("HAPPEN_BE_KILLED", captive.ToColorStr()), 3);
    NoteVacancy(captive);
    std::erase(LoseGroupList, &army);
    HeroDead(captive);
  } else if (army.m_zhanfustate == ZHANFU_STATE::JOIN) {
    co_await logic_.Announce(LANG::format("HAPPEN_SURRENDER", captive.ToColorStr(), MasterWin->ToColorStr()), 3);
    NoteVacancy(captive);
    std::erase(LoseGroupList, &army);
    HeroLeave(captive, true);
    // The pointer stays good after the erase, because the army belongs to the war record and not
    // to the list.
    JoinList.push_back(&army);
  } else {
    logic_.m_uisysinfo.ShowSysInfo(LANG::format("HAPPEN_RELEASE", captive.ToColorStr()), 2);
    co_await WaitSeconds(1.5f);
    army.m_underarrest = false;
    ZhongDecCommon(captive);
  }
}

// Nobody is moved here: an attacker's officer still has his home city on record, so announcing it
// is enough.
Task<> ProcBattleData::MarchHome() {
  for (const DataHero* hero : OfficersOf(LoseGroupList)) {
    co_await logic_.Announce(LANG::format("HAPPEN_BACK_TO", hero->ToColorStr(), hero->city->ToColorStr()), 1);
  }
}

// The city is taken from the loser before anything else, so that a faction whose last city this
// was has none left and is ended. If no winning officer is alive to move in, the city stays
// without an owner and no occupation is announced.
Task<> ProcBattleData::OnAttackWin() {
  CurCity.SetTaishou(nullptr);
  CurCity.m_group = nullptr;
  CurCity.m_groupid = DataGroup::ID_INVALID;
  if (!CurCity.m_herolist.empty()) co_await Evacuate();
  if (LoseGroup.GetCities().empty()) co_await GroupDead(logic_, LoseGroup, *MasterLose);
  logic_.UpdateMetaGroup();  // the city stands empty while the winner chooses who stays
  if (!WinGroupList.empty()) co_await Garrison();
  RecoreNeedTaishou(CurCity);
  // Said once it is so, with the winner's flag and men on the map.
  logic_.UpdateMetaGroup();
  if (CurCity.m_group == &WinGroup) {
    co_await logic_.Announce(LANG::format("HAPPEN_CITY_OCCPUT", CurCity.ToColorStr(), MasterWin->ToColorStr()), 2);
  }
}

// Linked cities qualify if they are unowned or belong to the loser. A computer faction prefers one
// of its own and otherwise takes the first; a human one chooses. Null means there is nowhere to
// go.
Task<DataCity*> ProcBattleData::ChooseRetreat() {
  const CityList refuges =
      CurCity.GetCityLinkByFilter([this](const DataCity& city) { return !city.m_group || city.m_group == &LoseGroup; });
  if (refuges.empty()) co_return nullptr;
  if (!LoseGroup.isplayer) {
    const auto own = std::ranges::find(refuges, &LoseGroup, &DataCity::m_group);
    co_return own == refuges.end() ? refuges.front() : *own;
  }
  const std::string question = LANG::str("MSG_WHERE_TO_BACK");
  co_await logic_.Message(question);
  const CampaignSteps::RowTapped look = [&](int row) { logic_.MoveCamToCity(refuges[row]->id); };
  const std::vector<int> rows =
      co_await logic_.PickRows(Listv3Helper::FromCitylist(refuges), 1, Choice::Forced, question, look);
  // An empty answer falls back to the first refuge, so the index is valid either way.
  co_return refuges[rows.empty() ? 0 : rows.front()];
}

Task<> ProcBattleData::Evacuate() {
  DataCity* refuge = co_await ChooseRetreat();
  for (DataHero* hero : OfficersOf(LoseGroupList)) {
    // Officers who had marched in from other cities keep those homes and need no refuge.
    if (hero->city != &CurCity) continue;
    if (refuge) {
      HeroMove(*hero, *refuge);
      co_await logic_.Announce(LANG::format("HAPPEN_BACK_TO", hero->ToColorStr(), refuge->ToColorStr()), 1);
    } else {
      HeroGoHome(*hero);
      co_await logic_.Announce(LANG::format("HAPPEN_GO_WILD", hero->ToColorStr()), 1);
    }
  }
  // The refuge may have been unowned until now and so have no governor.
  if (refuge) RecoreNeedTaishou(*refuge);
}

// A computer winner moves every surviving army of its list in, while a human picks who stays;
// those not picked keep their old city.
Task<> ProcBattleData::Garrison() {
  std::vector<DataHero*> staying = OfficersOf(WinGroupList);
  if (WinGroup.isplayer) {
    const std::string question = LANG::format("MSG_WHO_STAY", CurCity.ToColorStr());
    co_await logic_.Message(question);
    logic_.Tip(question);
    staying = co_await logic_.PickOfficers(staying, static_cast<int>(staying.size()), Choice::Forced, question);
    logic_.Tip("");
  }
  for (DataHero* hero : staying) {
    NoteVacancy(*hero);
    HeroMove(*hero, CurCity);
  }
}

}  // namespace

Task<> ShowZhanbao(l1_logic& logic) {
  DataBattle& battle = *logic.story().m_battle;
  battle.CalcStatics();
  logic.m_uizhanbao.Show(battle);
  while (!logic.m_uizhanbao.Clicked) co_await NextFrame();
  logic.m_uizhanbao.Close();
}

Task<> ProcBattleResult(l1_logic& logic) {
  // Holding a share of the record keeps it alive through the waits below, even if the story's
  // pointer changes.
  const std::shared_ptr<DataBattle> battle = logic.story().m_battle;
  LogInfo(battle->Dump());
  for (const DataArmy* army : battle->m_groupa_armylist) army->m_hero->acted = true;
  // These three run while the army lists are still complete, before Apply strikes off the dead and
  // the captives.
  OnBattleEndRestoreShangbing(*battle);
  OnBattleEndRestoreResource(*battle);
  OnBattleEndReduceCityDev(*battle);
  ProcBattleData outcome(logic, *battle);
  co_await outcome.Apply();
  CalcAllShengwang(logic.story());
  logic.UpdateMetaGroup();
  co_await NextFrame();
}

Task<> ProcBattleOccputEmpty(l1_logic& logic, DataGroup& attacker, DataCity& destcity, ArmyList armylist) {
  CityList vacancies;
  for (DataHero* hero : OfficersOf(armylist)) {
    // The old city is noted before HeroMove changes it. Governors are chosen after everyone has
    // moved, so nobody who left is considered for his former city.
    if (hero->taishou) vacancies.push_back(hero->city);
    HeroMove(*hero, destcity);
  }
  vacancies.push_back(&destcity);
  logic.UpdateMetaGroup();
  co_await logic.Announce(LANG::format("HAPPEN_CITY_OCCPUT", destcity.ToColorStr(), LordName(attacker)), 2);
  for (DataCity* city : vacancies) co_await SelectTaishou(logic, *city);
}

}  // namespace quorvel
