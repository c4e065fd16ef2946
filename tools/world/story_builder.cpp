/*
 * Builds the starting state of one story in layers. Cities first go in as empty and officers as
 * unemployed; the factions then settle their cities and enlist their officers over that. Relations
 * and treasures come last, because they look up the groups and heroes already stored. The random
 * figures come from one generator seeded with the story's id, so adding, dropping or moving a draw
 * shifts those after it.
 */
#include "world/story_builder.h"

#include "core/storage/install.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "world/character.h"
#include "world/postings.h"

namespace quorvel::world {
namespace {

// The starting points of the game's balance. A faction's first stores come from its lord and must carry one attack of
// its ten strongest armies and the month after it, for a lost war's food goes to the winner. So armies start small,
// merit (which sets an officer's office and so his troop cap) modest, and the farms of held cities well tended.
constexpr int kFewestSoldiers = 4100;  // the computer sends nobody who leads 4000 or fewer
constexpr int kMostSoldiers = 5000;
constexpr int kFewestLordSoldiers = 8000;
constexpr int kMostLordSoldiers = 12000;
constexpr int kLowestDrill = 50;  // morale and training
constexpr int kLowestLoyalty = 70;
constexpr int kHighestLoyalty = 99;
constexpr int kLowestSupport = 55;
constexpr int kHighestSupport = 80;
constexpr int kLowestFloodControl = 35;
constexpr int kHighestFloodControl = 65;
constexpr int kLowestHatred = 5;
constexpr int kHighestHatred = 20;
constexpr int kPeoplePerReserve = 100;
constexpr int kTendedFarmsPercent = 150;
constexpr int kEmptyCityPercent = 80;
// An officer whose service lies this many years ahead has yet to be discovered.
constexpr int kYearsInHiding = 8;
constexpr int kYearsPerSkill = 12;
constexpr int kMeritDivisor = 2;

// Rounds down: 4370 becomes 4300.
int Hundreds(int value) { return value / 100 * 100; }

class StoryBuilder {
 public:
  StoryBuilder(DataStory& story, const StorySource& source, const SharedSources& shared)
      : story_(story), source_(source), shared_(shared), random_(story.sid) {}

  void Build() {
    WriteHeader();
    for (const City& city : shared_.cities.all()) AddEmptyCity(city);
    for (const Officer& officer : shared_.roster.all()) AddUnemployed(officer);
    for (const FactionSource& faction : PostOfficers(source_, shared_.roster)) AddFaction(faction);
    AddRelations();
    for (const Treasure& treasure : shared_.treasures) AddTreasure(treasure);
    for (const DataRes& script : source_.scripts) story_.res.Add(script.id, script);
  }

 private:
  void WriteHeader() {
    const auto phrases = shared_.texts.Phrases(Format("story:{0}", story_.sid));
    source_.start.Require(phrases.size() == 2, "the texts must hold this story's title and description");
    story_.info.title = phrases[0];
    story_.info.content = phrases[1];
    story_.info.version = 1;
    story_.info.custory = story_.sid > kBuiltInStories;
    story_.info.year = story_.player.year = source_.year;
    story_.info.month = story_.player.month = source_.month;
  }

  // The record describes a city under a lord, so an empty one keeps four fifths of these figures:
  // 1000 becomes 800.
  void AddEmptyCity(const City& source) {
    DataCity& city = story_.AddCity(source.record);
    for (int* figure : {&city.renkou, &city.shangye, &city.nongye, &city.chengfang}) {
      *figure = *figure * kEmptyCityPercent / 100;
    }
    city.minzhong = kLowestSupport;
    city.zhishui = kLowestFloodControl;
  }

  void AddUnemployed(const Officer& officer) {
    DataHero& hero = story_.AddHero(officer.record);
    hero.state = StateWithoutLord(officer);
    if (hero.state == HEROSTATE::DAIMING) {
      // One whose service begins as he comes of age joins that house's lord, wherever he then is.
      if (const auto* faction = source_.FactionOf(officer.career.In(hero.ayear))) {
        hero.followid = faction->Lord().record.id;
      }
    }
    const int rating = BestRating(hero);
    // The count stops at his death, and is 0 for one who has yet to come of age.
    const int years = std::max(0, std::min(source_.year, officer.died) - hero.ayear);
    // A rating of 90 with 24 years gives 1 + 1 + 2 = 4, if the cap allows it.
    const int level = std::min(1 + (rating >= 85) + years / kYearsPerSkill, kSkillLevels - 2);
    hero.exp = GetExpByLevel(level, hero.grow);
    // Must follow the line that sets exp, which it reads.
    hero.skill_valid = CalcSkillValid(hero.exp, hero.grow);
    // A rating of 80 with 10 years gives (800 + 3 x 10 x 30) / 2 = 850. Years past 30 add nothing,
    // nor do years at a rating of 50 or less.
    hero.SetYongming((10 * rating + 3 * std::min(years, 30) * std::max(0, rating - 50)) / kMeritDivisor);
  }

  // The order of the tests matters: death goes before youth, and youth before hiding. One who dies
  // in the story's own year still lives, unless the source lists him as dead. With service 5 years
  // ahead a recluse is hidden and others are not; from 8 years on both are. Having no career
  // counts as service in kLastYear.
  HEROSTATE StateWithoutLord(const Officer& officer) const {
    if (officer.died < source_.year || Holds(source_.dead, &officer)) return HEROSTATE::DEAD;
    if (officer.record.ayear > source_.year) return HEROSTATE::DAIMING;
    const auto& career = officer.career.steps();
    const int wait = (career.empty() ? kLastYear : career.front().year) - source_.year;
    return wait >= kYearsInHiding || (wait > 0 && officer.recluse) ? HEROSTATE::YINSHI : HEROSTATE::ZAIYE;
  }

  void AddFaction(const FactionSource& source) {
    DataGroup group;
    group.id = source.house->id;
    group.color = source.house->color;
    group.shengwangbase = source.fame;
    group.gold = source.gold;
    group.food = source.food;
    group.masterid = source.Lord().record.id;
    DataHero& lord = *story_.GetHero(group.masterid);
    // Set before the loop, as Enlist measures loyalty by the distance to it.
    lord.like = source.house->affinity;
    const DataHero* adviser = nullptr;
    for (const Holding& holding : source.holdings) {
      Settle(*holding.city, lord);
      for (const Officer* officer : holding.officers) {
        DataHero& hero = *story_.GetHero(officer->record.id);
        hero.groupid = group.id;
        hero.cityid = holding.city->record.id;
        hero.taishou = officer == holding.officers.front();
        Enlist(hero, lord);
        // Enlist never makes the lord JUNSHI, so he cannot become his own adviser. Among equals in
        // zhi the first stays.
        if (hero.state == HEROSTATE::JUNSHI && (!adviser || hero.zhi > adviser->zhi)) adviser = &hero;
      }
    }
    group.canmouid = adviser ? adviser->id : 0;
    // Must follow the loop, in which Enlist gives the lord the state, loyalty and soldiers of an
    // ordinary officer.
    Enthrone(lord, source.fame);
    story_.AddGroup(std::move(group));
  }

  void Settle(const City& source, const DataHero& lord) {
    DataCity& city = story_.AddCity(source.record);
    // A lord with mei 80 gives 55 + 25 x 80 / 100 = 75, less the draw.
    city.minzhong = kLowestSupport + (kHighestSupport - kLowestSupport) * lord.mei / 100 - random_.Range(0, 6);
    city.zhishui = random_.Range(kLowestFloodControl, kHighestFloodControl + 1);
    city.yubei = Hundreds(city.renkou / kPeoplePerReserve);
    city.nongye = std::min(city.NongyeMax, city.nongye * kTendedFarmsPercent / 100);
  }

  void Enlist(DataHero& hero, const DataHero& lord) {
    hero.state = isJunshi(hero) && &hero != &lord ? HEROSTATE::JUNSHI : HEROSTATE::YIBAN;
    const int soldiers = kFewestSoldiers + 20 * (BestRating(hero) - 55) + random_.Range(0, 500);
    // A rating of 75 gives 4100 + 400 plus the draw. Both limits are whole hundreds, so rounding
    // after the clamp cannot fall below 4100.
    hero.soldier = Hundreds(std::clamp(soldiers, kFewestSoldiers, kMostSoldiers));
    hero.shiqi = kLowestDrill + hero.mei / 5 + random_.Range(0, 11);
    hero.xunlian = kLowestDrill + hero.wu / 5 + random_.Range(0, 11);
    // Family 0 stands for none; without the first test two officers of no family would pass for
    // kin.
    const bool kin = hero.family != 0 && hero.family == lord.family;
    // With yiqi 5, kinship and likes 30 apart: 84 + 5 + 10 - 3 = 96, plus the draw.
    const int loyalty = 84 + hero.yiqi + (kin ? 10 : 0) - std::abs(hero.like - lord.like) / 10 + random_.Range(0, 4);
    hero.zhong = std::clamp(loyalty, kLowestLoyalty, kHighestLoyalty);
  }

  static void Enthrone(DataHero& lord, int fame) {
    lord.state = HEROSTATE::JUNZHU;
    lord.zhong = DataHero::ZhongMax;
    // Fame up to 200 gives 8000, 450 gives 10000, and 700 or more gives 12000.
    lord.soldier = Hundreds(std::clamp(kFewestLordSoldiers + 8 * (fame - 200), kFewestLordSoldiers, kMostLordSoldiers));
    lord.SetYongming(lord.yongming + 2 * fame);
  }

  void AddRelations() {
    for (int first : story_.groups.Ids()) {
      for (int second : story_.groups.Ids()) {
        // Makes each pair once, lower id first. The loop below then overwrites the drawn hatred
        // where the source has its own figure.
        if (first < second) story_.AddRelation({first, second, random_.Range(kLowestHatred, kHighestHatred + 1), 0});
      }
    }
    for (const RelationSource& source : source_.relations) {
      DataRelation& relation = *story_.GetRelation(source.first, source.second);
      // Both fields are set for either kind of line, so of two lines for one pair the later wins
      // outright.
      relation.hate = source.allied ? kLowestHatred : source.amount;
      relation.jmm = source.allied ? source.amount : 0;
    }
  }

  void AddTreasure(const Treasure& treasure) {
    DataItem& item = story_.AddItem(treasure.record);
    const Officer* holder = treasure.holders.In(source_.year);
    // The source may declare a holder dead in this story, so his state there decides, not the
    // treasure's own list. Otherwise it lies in a city drawn at random.
    if (holder && story_.GetHero(holder->record.id)->isLive()) {
      item.heroid = holder->record.id;
    } else {
      item.cityid = random_.Pick(story_.cities.Ids());
    }
  }

  DataStory& story_;
  const StorySource& source_;
  const SharedSources& shared_;
  Random random_;
};

}  // namespace

std::unique_ptr<DataStory> BuildStory(int sid, const StorySource& source, const SharedSources& shared) {
  auto story = std::make_unique<DataStory>();
  // Set before the builder is made, as its constructor seeds the draws with it.
  story->sid = sid;
  StoryBuilder(*story, source, shared).Build();
  return story;
}

}  // namespace quorvel::world
