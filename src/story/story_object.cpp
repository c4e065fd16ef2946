/*
 * Builds the global Story, through which scripts reach the story's records. Lookups and lists hand
 * out wrappers from one table per record type, so a record keeps its wrapper from call to call.
 * Changes to heroes go through the campaign's rules, after a check for unknown ids. Lists and
 * transfers are charged to the budget before they do their work. LoadData and SaveData carry the
 * storage between the story's text and a script object.
 */
#include "story/story_object.h"

#include "campaign/rules/officer_changes.h"
#include "campaign/turn/succession.h"
#include "core/records/battle.h"
#include "engine/base/engine_log.h"
#include "script/runtime/json.h"
#include "story/arguments.h"

namespace quorvel::script {
namespace {

// What a call is charged against the script's budget, so that an endless loop of them is stopped in good time.
constexpr int kStepsPerListedRecord = 10;
constexpr int kStepsPerTransfer = 2000;

// Works on its own copy of the list, so the filter script may change the records while entries are
// struck out. A list of 300 costs 3000 steps, with or without a filter.
Value Filtered(ScriptContext& context, const Value& owner, Arguments args, ValueList wrappers) {
  Budget::Spend(kStepsPerListedRecord * wrappers.size());
  if (!args.empty() && args[0].As<FunctionObject>()) {
    std::erase_if(wrappers, [&](const Value& wrapper) {
      const Value verdict = context.Srm().InvokeFunction(context, owner, args[0], ValueList{wrapper});
      // A verdict that converts to 0 drops the record; any other number keeps it.
      return ConvertToDouble(UnboxAnything(verdict)) == 0;
    });
  }
  return context.CreateNewArray(wrappers);
}

// A lord who leaves is remembered, since the succession that follows goes by him.
void JoinOrAbdicate(DataHero& hero, DataCity& city) {
  // Noted before HeroJoin, which may change the hero's group.
  DataGroup* ruled = hero.isMaster() ? hero.group : nullptr;
  HeroJoin(hero, city);
  if (ruled && !ruled->Master()) ruled->premasters.push_back(hero.id);
}

// A battle and its outcome count on its officers staying where they are, and with their side.
bool IsFighting(const DataHero& hero) {
  const DataBattle* war = hero.story->m_battle.get();
  // While a campaign map is running, the battle record ties nobody down.
  if (!war || l1_logic::Instance()) return false;
  const auto leads = [&](const ArmyList& armies) { return std::ranges::count(armies, &hero, &DataArmy::m_hero) > 0; };
  return leads(war->m_groupa_armylist) || leads(war->m_groupb_armylist) || leads(war->m_allya_armylist) ||
         leads(war->m_allyb_armylist);
}

Task<Value> Die(DataHero* hero) {
  if (!hero) co_return 0;
  // Asked before the map check, so a hero already dead yields 1 anywhere and does not die twice.
  if (hero->Dead()) co_return 1;
  l1_logic* logic = l1_logic::Instance();
  if (!logic || &logic->story() != hero->story) {
    LogWarning("HeroDead works on the campaign map only");
    co_return 0;
  }
  co_await OnHereDead(*logic, *hero);
  co_return 1;
}

}  // namespace

template <class Record>
void JsStory::DefineLookup(const char* name, WrapperTable<Record>& table) {
  DefineFunction(*this, name,
                 [&table](ScriptContext&, const Value&, Arguments args) { return table.Find(IdArgument(args, 0)); });
}

template <class Record>
void JsStory::DefineList(const char* name, WrapperTable<Record>& table) {
  DefineFunction(*this, name, [&table](ScriptContext& context, const Value& owner, Arguments args) {
    return Filtered(context, owner, args, table.All());
  });
}

void JsStory::DefineTransfer(const char* name, void (*rule)(DataHero&, DataCity&)) {
  DefineFunction(*this, name, [this, rule](ScriptContext&, const Value&, Arguments args) -> Value {
    // Charged first, so calls with unknown ids use up the budget too.
    Budget::Spend(kStepsPerTransfer);
    DataHero* hero = m_story.GetHero(IdArgument(args, 0));
    DataCity* city = m_story.GetCity(IdArgument(args, 1));
    // The script gets 0 for an unknown hero or city. A hero held back by a battle still yields 1,
    // with a warning in the log.
    if (!hero || !city) return 0;
    IsFighting(*hero) ? LogWarning(hero->DebugName() + " cannot leave the battle") : rule(*hero, *city);
    return 1;
  });
}

JsStory::JsStory(ScriptRunningMachine& srm, const QelStub& stub, DataStory& story)
    : m_srm(srm),
      m_story(story),
      m_groups(story.groups, stub.group),
      m_citys(story.cities, stub.city),
      m_heros(story.heros, stub.hero),
      m_relations(story.relations, nullptr),
      m_items(story.items, stub.item) {
  DefineProperty("year", [this] { return m_story.Year(); });
  DefineProperty("month", [this] { return m_story.Month(); });
  // Assigning something that is not an object empties the storage, and the next SaveData then
  // writes an empty text.
  DefineProperty(
      "storage", [this] { return m_storearea; }, [this](const Value& value) { m_storearea = value.As<ObjectValue>(); });
  DefineLookup("GetHero", m_heros);
  DefineList("GetHeros", m_heros);
  DefineLookup("GetCity", m_citys);
  DefineList("GetCitys", m_citys);
  DefineLookup("GetGroup", m_groups);
  DefineList("GetGroups", m_groups);
  // Relations are keyed by one number made from two ids, so DefineLookup, which takes a single id,
  // does not fit.
  DefineFunction(*this, "GetRelation", [this](ScriptContext&, const Value&, Arguments args) {
    return m_relations.Find(DataRelation::GetCodedIdx(IdArgument(args, 0), IdArgument(args, 1)));
  });
  DefineLookup("GetItem", m_items);
  DefineTransfer("HeroJoin", JoinOrAbdicate);
  DefineTransfer("HeroMove", HeroMove);
  DefineAsyncFunction(*this, "HeroDead", [this](ScriptContext&, const Value&, Arguments args) {
    return Die(m_story.GetHero(IdArgument(args, 0)));
  });
  QelStub::Link(*this, *stub.story);
}

void JsStory::LoadData() { m_storearea = ReadStoredData(m_srm, m_story.storearea); }

void JsStory::SaveData() { m_story.storearea = m_storearea ? ConvertToJSONString(m_storearea).Utf8() : ""; }

// A new field that holds script objects must be added here, or the visitor misses it.
void JsStory::VisitReferences(ReferenceVisitor& visit) {
  ObjectValue::VisitReferences(visit);
  m_groups.VisitReferences(visit);
  m_citys.VisitReferences(visit);
  m_heros.VisitReferences(visit);
  m_relations.VisitReferences(visit);
  m_items.VisitReferences(visit);
  visit(m_storearea);
}

}  // namespace quorvel::script
