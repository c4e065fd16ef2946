/*
 * Builds the small story that the command tests play on and provides the helpers they share.
 * MakeStory puts together cities, officers, factions, treasures and relations, the constructor
 * stores the result as story 1 and enters the first faction's turn, and the destructor checks the
 * links and the log after each test. The remaining methods wait for the screen, read it or play
 * steps on it. Tests count on the exact starting numbers, so a change here shifts expected values
 * in many of them.
 */
#include "campaign/commands/small_campaign.h"

#include "campaign/rules/data_checks.h"
#include "core/storage/encoding.h"
#include "core/support/small_story.h"
#include "engine/base/utf8.h"
#include "ui/toolkit/table_view.h"

namespace quorvel {
namespace {

void AddCities(DataStory& story) {
  const struct {
    int x, y;
    // Each road is listed at both of its ends, as in city 1 naming 2 and city 2 naming 1. A new
    // road needs both entries.
    std::vector<int> roads;
  } cities[] = {{30, 30, {2}},       {34, 30, {1, 3, 4, 6}}, {34, 34, {2}},
                {38, 30, {2, 5, 6}}, {42, 30, {4}},          {38, 34, {2, 4}}};
  // Ids follow the order of the table from 1, and the road lists refer to them, so rows cannot be
  // reordered freely.
  int id = 0;
  for (const auto& [x, y, roads] : cities) {
    ++id;
    story.AddCity({.id = id,
                   .name = Format("city {0}", id),
                   .yubei = 500,
                   .shangye = 300,
                   .ShangyeMax = 500,
                   .nongye = 100,
                   .NongyeMax = 500,
                   .renkou = 120000,
                   .minzhong = 60,
                   .zhishui = 50,
                   .chengfang = 200,
                   .nbs = roads,
                   .px = x,
                   .py = y});
  }
}

void AddOfficers(DataStory& story) {
  using enum HEROSTATE;
  const struct {
    int id;
    HEROSTATE state;
    int faction, city;
  } officers[] = {{11, JUNZHU, 1, 1}, {12, JUNSHI, 1, 1}, {13, YIBAN, 1, 1}, {14, YIBAN, 1, 2}, {15, YIBAN, 1, 2},
                  {16, YIBAN, 1, 2},  {21, JUNZHU, 2, 5}, {22, YIBAN, 2, 4}, {23, YIBAN, 2, 4}, {31, JUNZHU, 3, 6},
                  {32, YIBAN, 3, 6},  {33, YIBAN, 3, 6},  {41, ZAIYE, 0, 1}, {42, YINSHI, 0, 2}};
  for (const auto& [id, state, faction, city] : officers) {
    DataHero& hero = story.AddHero(MakeHero(id, state, faction, city));
    hero.byear = 160;
    hero.zhong = faction ? 80 : 0;
    hero.shiqi = hero.xunlian = faction ? 60 : 0;
    hero.soldier = faction == 3 ? 6000 : faction ? 1000 : 0;
    // The |= sets the flag for 14 and 22 and leaves a flag that is already set on anyone else.
    hero.taishou |= id == 14 || id == 22;
  }
  story.GetHero(12)->zhi = 95;
  story.GetHero(42)->zheng = story.GetHero(42)->mei = story.GetHero(42)->zhi = story.GetHero(42)->wu = 40;
}

std::unique_ptr<DataStory> MakeStory() {
  auto story = std::make_unique<DataStory>();
  // Must match the slot in m_storylist and the number given to StartBareStory.
  story->sid = 1;
  story->info.year = story->player.year = 190;
  story->info.month = 1;
  story->player.month = 2;
  AddCities(*story);
  AddOfficers(*story);
  for (const int id : {1, 2, 3}) {
    // The lords are 11, 21 and 31, so officer ids have to keep to this pattern.
    story->AddGroup({.id = id, .masterid = id * 10 + 1, .shengwangbase = 100, .color = 0x4080C0FF});
    story->AddItem({.id = id,
                    .names = {{"zh", Format("treasure {0}", id)}},
                    .heroid = id == 1 ? 11 : 13,
                    .type = ITEM_TYPE::OTHER,
                    .textureid = "def:1"});
  }
  // Factions 2 and 3 have no relation at all.
  story->AddRelation({.groupa = 1, .groupb = 2, .hate = 40});
  story->AddRelation({.groupa = 1, .groupb = 3, .hate = 10});
  return story;
}

// Texts from the language table may carry markup that the screen does not show as characters, so
// it is dropped before comparing.
std::string WithoutTags(const std::string& text) {
  std::u32string plain;
  for (const StyledCharacter& character : ParseRichText(text)) plain += character.code;
  return EncodeUtf8(plain);
}

}  // namespace

SmallCampaign::SmallCampaign() {
  game.Boot();
  Datacenter::Instance().m_storylist[1] = MakeStory();
  game.StartBareStory(1);
  // Month, gold and food are set after the story has started and before the turn is entered, so
  // that the turn begins with them.
  story().player.month = 2;
  for (DataGroup* group : story().groups) {
    group->gold = 10000;
    group->food = 20000;
  }
  EnterTurn(game, 1, 5);
  faction().m_marketmask = 0b10;
}

SmallCampaign::~SmallCampaign() {
  // A test may end with no current story, and then there are no links to check.
  if (Datacenter::Instance().CurStory) {
    EXPECT_EQ(DbgDataCheck(story()), Findings{});
  }
  EXPECT_EQ(log.errors, std::vector<std::string>{});
}

void SmallCampaign::Finish(const std::string& steps) {
  Play(steps);
  // The command bar can be tapped again once the command has ended, so a command that hangs is
  // noticed here.
  game.Until([&] { return game.CanTap("command_bar/domestic"); });
}

bool SmallCampaign::Says(const std::string& box, const std::string& text) {
  // Waits for the box first, then looks for the text anywhere inside it, so a part of the message
  // is enough.
  return game.UntilShown(box).TextOf(box).find(WithoutTags(text)) != std::string::npos;
}

void SmallCampaign::ReadText(const std::string& box, const std::string& text) {
  EXPECT_TRUE(Says(box, text)) << game.TextOf(box) << "\nis not: " << text;
  Play(box);
}

// Needs an officer or office list to be open.
int SmallCampaign::Rows() { return game.Get<ui_listv3>("pickers/list").m_celllist->RowCount(); }

std::vector<int> SmallCampaign::Offered() {
  std::vector<int> ids;
  for (const DataCity* each : story().cities) {
    // Cities come in story order, which is by rising id, so tests can compare with a sorted list.
    if (game.Get(Format("city_{0}", each->id)).interactable) ids.push_back(each->id);
  }
  return ids;
}

std::string SmallCampaign::State() {
  // The three values after the encoded record make a change in them visible even where the record
  // stays the same.
  return Format("{0} {1} {2} {3}", EncodeRecord(story()), faction().m_cmdnum, faction().m_hasmarket,
                story().m_battle != nullptr);
}

}  // namespace quorvel
