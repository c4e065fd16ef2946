/*
 * Stages wars by overwriting officers, techs and cities of the current story, then planting a
 * battle between two cities. A case first fetches its cities and officers, then changes them,
 * plants the war, adjusts it and links it last, because linking records the factions and their
 * starting troops. StoryOr supplies the story, and the small helpers equip officers in a few
 * recurring ways. The changes are made to the live records and are not undone afterwards.
 */
#include "devtools/battle_cases.h"

#include "campaign/rules/entry_reason.h"
#include "campaign/rules/war.h"
#include "core/store/datacenter.h"
#include "devtools/staging.h"
#include "engine/base/engine_log.h"
#include "engine/base/format.h"

namespace quorvel::l2_test {
namespace {

using enum SKILL;

constexpr int kFullArmy = DataHero::ShibingMax;
constexpr int kFood = 10000, kEndlessFood = 100000;
constexpr int kBoundless = 1000;  // qili or training far beyond what play can reach
constexpr int kAttackersItem = 27;

// With a game in play both ids are ignored, and the case works on whatever story that is.
DataStory& StoryOr(int storyid, int groupid) {
  if (Datacenter::Instance().CurStory) return CurrentStory();
  LogWarning(Format("init l2 test: story={0},groupid={1}", storyid, groupid));
  return TestInit(storyid, groupid);
}

void Teach(DataHero& hero, std::vector<SKILL> skills, int unlocked) {
  hero.skills = std::move(skills);
  hero.skill_valid = unlocked;
}

// Does not take the item from another officer; a caller who wants a single holder must do so
// first, as PlantSorcerers does.
void Give(DataHero& hero, const DataItem& item) {
  if (!hero.HasItem(item.id)) hero.AddItem(item.id);
}

void MakeRaider(DataHero& hero, int soldiers, int stamina) {
  hero.soldier = soldiers;
  hero.yongming = DataHero::YongmingMax;
  Teach(hero, {QINGGUO, GONGXIN, LUANSHE, HUOJI, TENGJIA, HUISHE}, 6);
  hero.female = true;
  hero.tili = stamina;
}

void MakeTrickster(DataHero& hero, int soldiers) {
  hero.formatlist = {1};
  hero.SetZhenxing(1);
  hero.soldier = soldiers;
  Teach(hero, {TIAODOU, GONGXIN, HUOJI, LUANSHE, HUANSHU}, 5);
  // Written straight to the fields rather than through setters, since the value is meant to lie
  // beyond the normal range.
  hero.qili = hero.xunlian = kBoundless;
}

// Replaces the whole set, so techs the faction had before are lost.
void GiveOnlyChariots(DataGroup& group) { group.techdata.m_item_valid = {TECH_ITEM::ZHANCHE}; }

// Changes the id and the pointer together, so that they agree. The officer lists of the two cities
// are left as they are.
void Relocate(DataHero& hero, DataCity& city) {
  hero.cityid = city.id;
  hero.city = &city;
}

// A war with food for both sides, in which the faction in turn attacks or defends.
DataBattle& PlantFedWar(const DataCity& source, DataCity& defended, const Officers& attackers,
                        const Officers& defenders) {
  DataBattle& war = PlantWar(source, defended, attackers, defenders);
  war.m_groupa_bingliang = war.m_groupb_bingliang = kFood;
  // Compares with curGroup and not with isplayer, so marking a faction as the player's does not
  // change the outcome here.
  war.m_battletype = source.m_group == source.story->curGroup ? BATTLETYPE::ATTACK : BATTLETYPE::DEFEND;
  return war;
}

// Also tells the campaign whose turn to resume afterwards.
void Link(DataBattle& war) {
  war.linkBattle(CurrentStory());
  CampaignEntry::m_interrupt =
      war.m_battletype == BATTLETYPE::ATTACK ? L1_INTERRUPT::BATTLE_PLAYER : L1_INTERRUPT::BATTLE_AI;
}

// Returns the war unlinked, so that the calling case can still change troops or factions before it
// links.
DataBattle& PlantSorcerers(DataStory& story) {
  const DataCity& source = NeedCity(story, 6);
  DataCity& defended = NeedCity(story, 7);
  const Officers attackers = StrongOfficers(source, 3), defenders = NeedGarrison(defended, 1);
  DataHero& heir = NeedOfficer(story, 1);
  const DataItem& item = NeedItem(story, 1);
  for (const DataHero* hero : attackers) {
    // The first two skills are overwritten below, so both slots must exist. Checking all attackers
    // beforehand means that a failure leaves none of them half changed.
    if (hero->skills.size() < 2) throw MissingRecord(Format("officer {0} has fewer than two skills", hero->id));
  }

  for (DataHero* hero : attackers) {
    hero->soldier = kFullArmy;
    hero->skill_valid = 6;
    hero->skills[0] = HUANSHU;
    hero->skills[1] = YAOSHU;
    hero->qili = hero->shiqi = hero->xunlian = 100;
  }
  // Taken from its present holder first, so that two officers do not carry it. If the heir is that
  // holder, he loses it here and gets it back in the next step.
  if (DataHero* holder = story.GetHero(item.heroid)) holder->RemoveItem(item.id);
  Give(heir, item);
  DataBattle& war = PlantFedWar(source, defended, attackers, defenders);
  // Overrides PlantFedWar's choice, so this counts as an attack whichever faction owns the source
  // city.
  war.m_battletype = BATTLETYPE::ATTACK;
  CampaignEntry::m_interrupt = L1_INTERRUPT::BATTLE_AI;
  return war;
}

}  // namespace

void TestBattleAI_defend() {
  DataStory& story = StoryOr(2, 2);
  DataCity &source = NeedCity(story, 34), &defended = NeedCity(story, 33);
  DataHero &leader = NeedOfficer(story, 1), &archer = NeedOfficer(story, 50), &governor = NeedOfficer(story, 2);

  leader.soldier = archer.soldier = kFullArmy;
  Teach(leader, {TENGJIA, BUZHEN, LUANSHE, SHOUSHI, HUISHE}, 5);
  Teach(archer, {MIEHUO, HUOJIAN, YUANJIAN, QISHE, HUISHE}, 1);
  Relocate(leader, source);
  Relocate(archer, source);
  governor.SetZhi_base(DataHero::kAbilityMax);
  // All six slots hold the same skill, which leaves the governor nothing else to use.
  Teach(governor, std::vector(6, NEIHONG), 6);
  governor.taishou = true;
  Relocate(governor, defended);

  DataBattle& war = PlantWar(source, defended, {&leader, &archer}, {&governor});
  // The officers are picked by id and moved, which leaves their factions unchanged. The war must
  // therefore name their factions and not those that own the two cities.
  war.m_groupa_id = leader.groupid;
  war.m_groupb_id = governor.groupid;
  war.m_groupa_bingliang = war.m_groupb_bingliang = kEndlessFood;
  // Makes the archers' faction the one in play.
  story.curGroup = leader.group;
  war.linkBattle(story);
}

void TestBattle3() {
  DataStory& story = StoryOr(2, 16);
  DataBattle& war = PlantSorcerers(story);
  // Must happen before linkBattle, so that the link sees 400 men and not the garrison's former
  // strength.
  war.m_groupb_armylist.front()->m_hero->SetShibing(400);
  war.linkBattle(story);
}

void TestBattle2() {
  DataStory& story = StoryOr(2, 2);
  DataBattle& war = PlantSorcerers(story);
  // Puts the attack under the faction in play, even if the source city belongs to another one.
  if (story.curGroup) war.m_groupa_id = story.curGroup->id;
  war.linkBattle(story);
}

void TestBattle2_ai_attack() {
  const DataStory& story = StoryOr(10, 8);
  DataCity &source = NeedCity(story, 2), &defended = NeedCity(story, 1);
  const Officers attackers = StrongOfficers(source, 1), defenders = NeedGarrison(defended, 1);
  const DataItem& item = NeedItem(story, kAttackersItem);

  // Marks the defenders as the player's without touching curGroup, from which PlantFedWar still
  // reads whose turn it is.
  defended.m_group->isplayer = true;
  for (DataHero* hero : attackers) {
    MakeRaider(*hero, 2500, 50);
    hero->formatlist = {1, 3};
    Give(*hero, item);
  }
  GiveOnlyChariots(*defended.m_group);
  MakeTrickster(*defenders.front(), kFullArmy);
  // Follows MakeTrickster, which leaves zhi alone.
  defenders.front()->SetZhi_base(DataHero::kAbilityMax);
  Link(PlantFedWar(source, defended, attackers, defenders));
}

void Test_Battle_ally_help_defend() {
  const DataStory& story = StoryOr(10, 8);
  DataCity &source = NeedCity(story, 13), &defended = NeedCity(story, 38);
  const DataGroup& ally = NeedFaction(story, 5);
  const Officers attackers = StrongOfficers(source, 5), defenders = NeedGarrison(defended, 1);
  const DataItem& item = NeedItem(story, kAttackersItem);

  defended.m_group->isplayer = true;
  for (DataHero* hero : attackers) {
    Give(*hero, item);
    hero->tili = DataHero::kTiliMax;
  }
  DataBattle& war = PlantFedWar(source, defended, attackers, defenders);
  war.m_groupb_id_ally = ally.id;
  // Needs the planted war as input, so it can run only after PlantFedWar.
  war.m_allyb_armylist = AICalcHeroToWarForAllies(war, ally, defended, kMostArmies);
  // Cuts the help down to one army. The size test matters because resize would add a blank entry
  // to an empty list.
  if (war.m_allyb_armylist.size() > 1) war.m_allyb_armylist.resize(1);
  GiveOnlyChariots(*defended.m_group);
  defenders.front()->qili = kBoundless;
  defenders.front()->xunlian = DataHero::XunlianMax;
  Link(war);
}

void test_learn_battle() {
  const DataStory& story = StoryOr(10, 1);
  DataCity &source = NeedCity(story, 2), &defended = NeedCity(story, 1);
  const Officers attackers = StrongOfficers(source, kEveryone), defenders = NeedGarrison(defended, kEveryone);

  // Both sides get 2000 men per officer, far from the full armies of the other large case, so
  // losses show soon.
  for (DataHero* hero : attackers) MakeRaider(*hero, 2000, DataHero::kTiliMax);
  GiveOnlyChariots(*defended.m_group);
  for (DataHero* hero : defenders) MakeTrickster(*hero, 2000);
  Link(PlantFedWar(source, defended, attackers, defenders));
}

void test_learn_battle_start_a_battle() {
  const DataStory& story = StoryOr(2, 2);
  DataCity &source = NeedCity(story, 23), &defended = NeedCity(story, 24);
  const Officers attackers = StrongOfficers(source, 5), defenders = StrongOfficers(defended, 5);

  // The loop walks copies of the two lists, but they hold pointers, so the story's own officers
  // are changed.
  for (const Officers& side : {attackers, defenders}) {
    for (DataHero* hero : side) {
      hero->soldier = kFullArmy;
      hero->yongming = DataHero::YongmingMax;
      hero->formatlist = {1, 3};
      hero->tili = DataHero::kTiliMax;
    }
  }
  // Linked directly and not through Link, so CampaignEntry::m_interrupt keeps its earlier value.
  PlantFedWar(source, defended, attackers, defenders).linkBattle(story);
}

}  // namespace quorvel::l2_test
