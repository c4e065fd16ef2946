/*
 * Taps through the player's command screens in a story prepared so that each wanted choice exists,
 * and looks at each screen on the way. The constructor readies the faction, then one method for
 * each group of commands works through its dialogs. Start returns to the command bar first, while
 * Look and Play go on from whatever is open, so the lines within a method depend on their order.
 * The methods share one story: what one changes, the later ones find, apart from the values
 * OnlyChoices puts back.
 */
#include "campaign/rules/diplomacy.h"
#include "campaign/rules/officer_changes.h"
#include "campaign/rules/ranking.h"
#include "campaign/rules/war.h"
#include "core/store/datacenter.h"
#include "drivers/commands/command_taps.h"
#include "drivers/tour/tour.h"
#include "engine/base/random.h"

// Every menu and every dialog of the player's commands, in a real story.
namespace quorvel {
namespace {

constexpr int kStory = 2, kFaction = 6;

class CommandWalk {
 public:
  // Gold, food and an adviser are given up front so that commands are not refused for want of
  // them. The adviser is the officer with the highest Zhi, and both his own state and the
  // faction's record of him are set, to keep the two in step. The faction's master must be in a
  // city, which becomes the home the later steps tap.
  explicit CommandWalk(TourPass& pass)
      : tour_(pass), story_(tour_.StartBareStory(kStory)), own_(*story_.GetGroup(kFaction)) {
    EnterTurn(tour_, kFaction, 5);
    own_.gold = own_.food = 100000;
    // Inverting 0 sets every bit, so a test of any single bit of the mask succeeds.
    own_.m_marketmask = ~0;
    DataHero* adviser = Highest(own_.GetDataHeros(), &DataHero::Zhi);
    adviser->state = HEROSTATE::JUNSHI;
    own_.SetCanmou(adviser);
    home_ = Marker(*own_.Master()->city);
  }

  void Menus() {
    tour_.Look("command_bar");
    for (const std::string menu : {"domestic", "personnel", "diplomacy", "military", "information", "system"}) {
      Look("menu_" + menu, menu);
    }
    Look("end_month", "menu/1");
    Start("quit", "system menu/7");
    Start("no_reward", "system menu/6");
    Play("msgbox");
    // Row 3, for instance, plays "information menu/3 row_0" and is looked at as command_list_3.
    for (int row = 1; row <= 6; ++row) Start(Format("list_{0}", row), Format("information menu/{0} row_0", row));
    Start("city_officers", home_ + " city_panel/officers row_0");
  }

  void Domestic() {
    Start("develop_pick", "domestic menu/1 " + home_);
    Look("develop_confirm", "yesno/yes");
    Look("develop_result", "confirm/ok");
    Play("msgbox");
    Start("plunder_officer", "domestic menu/3 " + home_ + " row_0");
    Look("plunder_confirm", "list/ok");
    Start("market", "domestic menu/4");
    Start("research", "domestic menu/5 row_0");
    Look("research_confirm", "list/ok");
    Start("inspect_officer", "domestic menu/2 " + home_ + " row_0");
    // The draws are scripted before the tap that uses them, so the walk meets the thieves every
    // time and not by chance. The {2} further down leads to the beggar in the same way.
    GameRandom().ScriptIntegers({0, 0});
    Look("inspect_thieves", "list/ok msgbox");
    Look("inspect_persuaded", "menu/2");
    Play("msgbox domestic menu/2 " + home_ + " row_0");
    GameRandom().ScriptIntegers({2});
    Look("inspect_beggar", "list/ok");
    Play("confirm/ok msgbox");
  }

  // A picker that offers one choice starts with it selected, on the map and in a table.
  void OnlyChoices() {
    const DataCity* home = own_.Master()->city;
    std::vector<std::pair<DataCity*, DataCity>> developed;
    for (DataCity* city : own_.GetCities()) {
      if (city == home) continue;
      // The second half of the pair is a copy of the city, taken before the next statement raises
      // its values.
      developed.emplace_back(city, *city);
      // With all four values at their maximum a city has nothing left to develop, which leaves
      // home as the one choice.
      std::tie(city->shangye, city->nongye, city->zhishui, city->chengfang) =
          std::tuple(city->ShangyeMax, city->NongyeMax, DataCity::MaxZhishui, DataCity::MaxChengfang);
    }
    Start("develop_only", "domestic menu/1");
    // Just the four raised values are put back, so the later methods find these cities as they
    // were.
    for (auto& [city, before] : developed) {
      std::tie(city->shangye, city->nongye, city->zhishui, city->chengfang) =
          std::tuple(before.shangye, before.nongye, before.zhishui, before.chengfang);
    }
    std::vector<std::pair<DataHero*, int>> loyal;
    for (DataHero* officer : own_.GetDataHeros()) {
      if (officer == own_.Master() || officer->zhong == DataHero::ZhongMax) continue;
      loyal.emplace_back(officer, officer->zhong);
      // The first officer below the maximum keeps his loyalty and the others are raised: 70, 80
      // and 90 become 70, ZhongMax and ZhongMax. One officer is then left to reward.
      if (loyal.size() > 1) officer->zhong = DataHero::ZhongMax;
    }
    Start("reward_only", "personnel menu/3");
    for (auto& [officer, zhong] : loyal) officer->zhong = zhong;
  }

  void Personnel() {
    // The story must have at least one hero in the state DAIMING. He is turned into a hermit in
    // the master's city, where the search below is made.
    DataHero& hermit =
        *story_.GetHeroByFilter([](const DataHero& hero) { return hero.state == HEROSTATE::DAIMING; })[0];
    hermit.state = HEROSTATE::YINSHI;
    hermit.zheng = hermit.mei = 1;
    HeroMove(hermit, *own_.Master()->city);
    // Reversing brings the last hermit of the city to the front, so one added at the end by the
    // move comes first.
    std::ranges::reverse(hermit.city->m_herolistYinshi);
    Start("search_confirm", "personnel menu/1 " + home_ + " row_0 list/ok");
    GameRandom().ScriptIntegers({99, 99});
    Look("search_found", "confirm/ok");
    Look("search_answer", "confirm/ok");
    Play("talk");

    DataCity& rival = RivalCity();
    // Loyalty is lowered before the recruiting and discord steps, which both work on this city.
    for (DataHero* hero : rival.m_herolist) hero->zhong = 20;
    Start("recruit_city", "personnel menu/2");
    Look("recruit_volunteer", Marker(rival) + " row_0 list/ok");
    Look("recruit_dialog", "confirm/back row_0 list/ok");
    Start("discord_confirm", "personnel menu/7 " + Marker(rival) + " row_0 list/ok row_0 list/ok");
    Start("reward", "personnel menu/3 row_0 row_1");
    Start("governor_city", "personnel menu/4");
    Start("adviser", "personnel menu/5 row_0 list/ok");
    Play("msgbox");
    Start("treasures", "personnel menu/6");
    Look("confiscate", "confiscate row_0 list/ok row_0");
    Start("exile", "personnel menu/8 row_0 list/ok");
    Start("office_menu", "personnel menu/9");
    Look("offices", "menu2/1");
    own_.Canmou()->yongming = DataHero::YongmingMax;
    Look("office_candidates", "row_0 row_0");
  }

  void Diplomacy() {
    // The leading space matters: the text is joined straight onto a step, and without it
    // "tribute/faction" and "row_0" would run together into one name.
    const std::string envoy = " row_0 list/ok envoy row_0 list/ok";
    Start("alliance_empty", "diplomacy menu/1");
    Look("alliance_gold", "alliance/faction" + envoy + " alliance/gold key_max");
    Look("alliance", "calc/ok");
    Look("alliance_confirm", "alliance/ok");
    Start("no_allies", "diplomacy menu/2");
    Start("tribute", "diplomacy menu/3 tribute/faction" + envoy);
    Start("revolt", "diplomacy menu/4 revolt/city" + envoy);
    Look("revolt_confirm", "revolt/ok");
    Start("rivalry", "diplomacy menu/5 faction_a row_0 list/ok faction_b" + envoy);
    Look("rivalry_confirm", "rivalry/ok");
  }

  void Military() {
    Start("hire_officer", "military menu/1 " + home_ + " row_0");
    Look("hire_result", "list/ok");
    Look("assign", "confirm/ok");
    Look("assign_number", "row_1");
    Start("levy_confirm", "military menu/3 " + home_ + " row_0 list/ok");
    Start("drill", "military menu/2 " + home_ + " row_0");
    Start("move_destination", "military menu/5 " + home_ + " row_0 list/ok");
    Start("summon", "military menu/6 " + home_);

    // The war needs three parties: the target, the player, and an ally whose city borders the
    // target. That city must belong to neither side and have more than two officers. If there is
    // none, at(0) throws and the route breaks off.
    const DataCity& target = *GetNeighborCanAttack(own_).front();
    const DataCity& next_door =
        *target
             .GetCityLinkByFilter([&](const DataCity& city) {
               return city.m_group != &own_ && city.m_group != target.m_group && city.m_herolist.size() > 2;
             })
             .at(0);
    const DataGroup& ally = *next_door.m_group;
    for (DataHero* hero : next_door.m_herolist) hero->soldier = 8000;
    // The third faction loses its hate for the player, has no alliance with the target and gets
    // twelve months with the player, so that it can be asked for help in the war below.
    AddHate(own_, ally, -DataRelation::HateMax);
    SetAllianceMonths(ally, *target.m_group, 0);
    SetAllianceMonths(own_, ally, 12);
    // The alliance made above gives this menu row something to list. Diplomacy looks at the same
    // row as no_allies, so it has to run before Military.
    Start("end_alliance", "diplomacy menu/2 row_0 list/ok");
    Start("war_target", "military menu/7");
    Look("war_prebattle", Marker(target));
    tour_.Seconds(2);
    Look("war_armies", "choose_armies row_0 row_1");
    Look("war_allies", "list/ok ask_allies row_0");
    Look("war_ally_terms", "list/ok");
    Look("war_ally_answer", "confirm/ok");
    Look("war_ready", "talk");
    Look("war_enemy", "prebattle/enemy");
    // The target's faction is handed to a player just before the battle is confirmed, so that the
    // defence screen comes up. Nothing sets it back, which is one more reason for Military to come
    // last.
    target.m_group->isplayer = true;
    Look("war_defence", "list/back prebattle/ok choose_armies row_0 list/ok");
  }

 private:
  // The map's name for a city: id 12 gives "@12".
  static std::string Marker(const DataCity& city) { return Format("@{0}", city.id); }

  // The first city of another faction with at least two officers. Cities without a faction are
  // passed over, and the story must hold at least one that fits.
  DataCity& RivalCity() const {
    return *story_.GetCitys(
        [&](const DataCity& city) { return city.m_group && city.m_group != &own_ && city.m_herolist.size() > 1; })[0];
  }
  void Play(const std::string& steps) { PlaySteps(tour_, steps); }
  void Look(const std::string& screen, const std::string& steps) {
    Play(steps);
    tour_.Look("command_" + screen);
  }
  // The same from the command bar, with all orders left.
  void Start(const std::string& screen, const std::string& steps) {
    // Steps begin with a name on the command bar, such as "domestic", so open dialogs have to be
    // left first.
    BackOut(tour_);
    story_.SetCmdNum(own_.m_cmdnum_max);
    Look(screen, steps);
  }

  // Members are initialised in the order they are declared: story_ comes from tour_ and own_ from
  // story_, so these three must not trade places.
  Tour tour_;
  DataStory& story_;
  DataGroup& own_;
  std::string home_;
};

void Walk(TourPass& pass) {
  CommandWalk walk(pass);
  walk.Menus();
  walk.Domestic();
  walk.OnlyChoices();
  walk.Personnel();
  walk.Diplomacy();
  walk.Military();
}

// Constructing this object at program start registers the walk under its name, and main finds it
// through TourRoute::All().
const TourRoute route("commands", Walk);

}  // namespace
}  // namespace quorvel
