/*
 * Makes up officers from random draws and keeps them in the store's table of custom officers. An
 * invented officer is only a value: nothing is kept until he is stored. Storing and deleting both
 * go through one helper that edits a copy of the table, swaps it in and saves, so memory and file
 * change together or not at all.
 */
#include "menus/custom_officers.h"

#include <numeric>

#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr int kPackagedFaces = 500;
constexpr int kFirstSkillsUnlocked = 2;

void GenSkill(DataHero& hero, Random& random) {
  constexpr int kGrowClassesDrawn = 7;
  // Skill numbers start at 1 and end just below SKILL_MAX; a maximum of 5 would give 1, 2, 3 and
  // 4.
  std::vector<int> all(static_cast<int>(SKILL::SKILL_MAX) - 1);
  std::iota(all.begin(), all.end(), 1);
  hero.skills.clear();
  for (const int skill : DrawDifferent(all, kSkillLevels, random)) hero.skills.push_back(SKILL{skill});
  hero.grow = random.Range(0, kGrowClassesDrawn);
  hero.skill_valid = kFirstSkillsUnlocked;
  // The experience needed for a level depends on the growth class, so `grow` has to be drawn
  // first. The level equals the number of unlocked skills, which keeps the two in step.
  hero.SetExp(GetExpByLevel(kFirstSkillsUnlocked, hero.grow));
}

void GenCommon(DataHero& hero, Random& random) {
  hero.SetName(LANG::str("EDITOR_NEW_NAME"));
  hero.byear = random.Range(18, 41);
  hero.life = random.Range(0, kLifeClasses);
  hero.kind = random.Range(0, kKindClasses);
  hero.yiqi = random.Range(0, kYiqiClasses);
  hero.yexin = random.Range(0, kYexinClasses);
  hero.lenjing = random.Range(0, kLenjingClasses);
  hero.yongmeng = random.Range(0, kYongmengClasses);
  hero.yongming = random.Range(800, 1200);
  hero.female = false;
  hero.like = random.Range(0, 150);
}

// The save reads the store itself, so the changed table must be in place before it. If the save
// fails, a second swap brings back the former table, which `other` has held meanwhile.
bool ChangeStore(const std::function<void(RecordTable<DataHero>&)>& change) {
  Datacenter& store = Datacenter::Instance();
  RecordTable<DataHero> other;
  for (const int id : store.m_customHeros.heros.Ids()) other.Add(id, *store.m_customHeros.heros.Find(id));
  change(other);
  std::swap(store.m_customHeros.heros, other);
  if (store.SaveCustomHero()) return true;
  std::swap(store.m_customHeros.heros, other);
  return false;
}

}  // namespace

std::vector<int> DrawDifferent(std::vector<int> list, std::size_t count, Random& random) {
  std::vector<int> drawn;
  while (drawn.size() < count && !list.empty()) {
    // A drawn entry leaves the list, so no position comes up twice. A short list is simply used
    // up: 4 and 7 with a count of 5 give just those two.
    const auto position = list.begin() + random.Range(0, static_cast<int>(list.size()));
    drawn.push_back(*position);
    list.erase(position);
  }
  return drawn;
}

void Gen4Value(DataHero& hero, Random& random) {
  // The upper bound of a range is excluded. A ceiling of 90 therefore gives 5 to 89, and 99 can
  // come up only under a ceiling of 100, the highest of eleven.
  for (int* ability : {&hero.wu, &hero.zhi, &hero.zheng, &hero.mei}) {
    // The drawn ceiling makes outstanding values rare.
    const int ceiling = random.Range(90, 101);
    *ability = random.Range(5, ceiling);
  }
}

// Each pass overwrites the formation in use, which leaves the last one. An empty list clears the
// known formations but does not touch the one in use.
void TeachFormations(DataHero& hero, const std::vector<int>& formations) {
  hero.formatlist.clear();
  for (const int formation : formations) {
    hero.SetZhenxingAvalid(formation);
    hero.format = formation;
  }
}

DataHero InventOfficer(int id, const DataFix& tables, Random& random) {
  DataHero hero{.id = id, .state = HEROSTATE::DAIMING};
  hero.faceid = Format("def:{0}", random.Range(0, kPackagedFaces));
  // These steps share one generator, so changing their order changes which officer a given state
  // of it produces.
  Gen4Value(hero, random);
  GenSkill(hero, random);
  TeachFormations(hero, DrawDifferent(tables.GetSysFormatList(), kCustomFormations, random));
  GenCommon(hero, random);
  return hero;
}

bool StoreCustomOfficer(const DataHero& hero) {
  return ChangeStore([&hero](RecordTable<DataHero>& officers) { officers.Add(hero.id, hero); });
}

bool DeleteCustomOfficer(int id) {
  return ChangeStore([id](RecordTable<DataHero>& officers) { officers.Remove(id); });
}

}  // namespace quorvel
