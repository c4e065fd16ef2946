/*
 * Puts the campaign into chosen situations, mostly the moment after a battle. PlantOutcome builds
 * a war against a lone defender, applies a fate to one attacker or to all, links the war and sets
 * the interrupt from which the campaign resumes. The cases differ in source city, fate and victim,
 * and some then change the result or the side whose turn it was. The rest start a plain story,
 * search a road, trigger a computer attack or write a file of default metrics.
 */
#include "devtools/campaign_cases.h"

#include "campaign/rules/city_graph.h"
#include "campaign/turn/computer_turn.h"
#include "campaign/turn/controller.h"
#include "core/records/record_json.h"
#include "core/store/datacenter.h"
#include "devtools/staging.h"
#include "engine/base/engine_log.h"

namespace quorvel::l1_test {
namespace {

constexpr int kMostAttackers = 7;
constexpr int kBesiegedCity = 2;
constexpr int kMetricSets = 5;
constexpr float kSecondsBeforeAttack = 3;

using Fate = void (*)(DataArmy&);

// Writes through the army to the officer's own record, so the change outlasts the war.
void Reinforce(DataArmy& army) { army.m_hero->soldier = DataHero::ShibingMax; }

void ReinforceAndCapture(DataArmy& army) {
  Reinforce(army);
  army.m_underarrest = true;
}

// The army is marked as captured as well as its officer as dead.
void Fall(DataArmy& army) {
  army.m_underarrest = true;
  army.m_hero->state = HEROSTATE::DEAD;
}

// The verdict is a template argument so that each instance is a plain function and fits Fate,
// which cannot carry data.
template <ZHANFU_STATE kVerdict>
void Sentence(DataArmy& army) {
  army.m_underarrest = true;
  army.m_zhanfustate = kVerdict;
}

// A war just fought against a lone defender with one soldier, and lost. `fate` befalls `victim`, or every attacker.
DataBattle& PlantOutcome(const DataCity& source, DataCity& defended, const Officers& attackers, Fate fate,
                         const DataHero* victim = nullptr) {
  const Officers defenders = NeedGarrison(defended, 1);
  DataBattle& war = PlantWar(source, defended, attackers, defenders);
  // Set after planting but before linkBattle, so that the link finds a single soldier.
  defenders.front()->soldier = 1;
  for (DataArmy* army : war.m_groupa_armylist) {
    // Without a victim the fate befalls all attackers; with one, the other armies stay as planted.
    if (!victim || army->m_hero == victim) fate(*army);
  }
  war.linkBattle(*defended.story);  // the report names the factions and their starting troops
  // A default for the computer's turn; a case about the player's attack overwrites it afterwards.
  CampaignEntry::m_interrupt = L1_INTERRUPT::BATTLE_AI;
  return war;
}

void PlantFailedAttack(int source_id, Fate fate, const DataHero* (*find_victim)(const DataCity& source) = nullptr) {
  const DataStory& story = TestInit(1, 2);
  const DataCity& source = NeedCity(story, source_id);
  const Officers attackers = NeedGarrison(source, kEveryone);
  const DataHero* victim = find_victim ? find_victim(source) : nullptr;
  // Also catches a null from find_victim. PlantOutcome would take null to mean every attacker, and
  // the case would quietly test something else.
  if (find_victim && std::ranges::count(attackers, victim) == 0) {
    throw MissingRecord(Format("the officer in question leads no army of city {0}", source_id));
  }
  PlantOutcome(source, NeedCity(story, kBesiegedCity), attackers, fate, victim);
}

const DataHero* Governor(const DataCity& city) { return city.Taishou(); }
const DataHero* Strategist(const DataCity& city) { return city.m_group->Canmou(); }
// The officer is looked up in the whole story, so he may serve elsewhere; PlantFailedAttack then
// throws.
const DataHero* Officer251(const DataCity& city) { return city.story->GetHero(251); }

}  // namespace

void TestAttackWin_nowayout() {
  const DataStory& story = TestInit(2, 2);
  const DataCity& source = NeedCity(story, 6);
  // PlantOutcome leaves the war as a defeat, so the victory is set on the war it returns.
  PlantOutcome(source, NeedCity(story, 9), StrongOfficers(source, kMostAttackers), Reinforce).m_win = true;
  CampaignEntry::m_interrupt = L1_INTERRUPT::BATTLE_PLAYER;
}

void TestAIAttackFail() {
  const DataStory& story = TestInit(2, 2);
  const DataCity& source = NeedCity(story, 5);
  DataBattle& war =
      PlantOutcome(source, NeedCity(story, 6), StrongOfficers(source, kMostAttackers), ReinforceAndCapture);
  // Treats the war as one in which the faction in play was the defender.
  war.m_battletype = BATTLETYPE::DEFEND;
}

void TestAttackFail_1() { PlantFailedAttack(6, Reinforce); }
void TestAttackFail_2() { PlantFailedAttack(6, ReinforceAndCapture); }
void TestAttackFail_3() { PlantFailedAttack(6, Fall); }
// From here on a single officer suffers the fate: the governor of city 5 falls, while his fellow
// attackers are untouched.
void TestAttackFail_4() { PlantFailedAttack(5, Fall, Governor); }
void TestAttackFail_5() { PlantFailedAttack(10, Fall, Officer251); }
void TestAttackFail_6() { PlantFailedAttack(11, Sentence<ZHANFU_STATE::KILL>, Strategist); }
void TestAttackFail_7() { PlantFailedAttack(5, Sentence<ZHANFU_STATE::JOIN>, Governor); }

void TestNormally() { TestInit(2, 1); }

void TestPathFind1() {
  const DataStory& story = TestInit(2, 1);
  const std::optional<CityList> way = FindWay(NeedCity(story, 5), NeedCity(story, 10));
  // Finding no road is not an error here; the log simply stays without the success line.
  if (!way) return;
  LogInfo("findway sucess");
  for (const DataCity* city : *way) LogInfo(city->name);
}

Task<> TestAIAttack() {
  co_await WaitSeconds(kSecondsBeforeAttack);
  LogWarning("test ai attack");
  // The controller is fetched after the wait, and it must exist by then because the pointer is
  // dereferenced.
  co_await l1_ai::AITestAttack(*l1_logic::Instance());
}

void Test_make_aimetric_default() {
  TestInit(2, 1);
  DataCfg defaults;
  // Adds default-made sets up to five, so that the written file has a full list to edit.
  defaults.metriclist.resize(kMetricSets);
  const Path file = GameDB::GetPersistenPath("aimetric.txt");
  if (GameDB::WriteTextFile(file, ToJson(defaults))) LogInfo("wrote " + file.string());
}

}  // namespace quorvel::l1_test
