/*
 * Works out the text of single table cells and looks up the records behind them. Missing data
 * becomes a placeholder, mostly one that the caller chooses, so tables can differ in how they mark
 * it.
 */
#include "ui/toolkit/table_cells.h"

#include "core/store/datacenter.h"
#include "engine/base/engine_log.h"

namespace quorvel::cells {

std::string RulerName(const DataGroup* group, const char* absent) {
  // A missing group and a group without a master both end in `absent`.
  return NameOf(group ? group->Master() : nullptr, absent);
}

std::string OfficeName(const DataHero& hero, const char* absent) {
  // Office id 0 means no office, and a hero outside a story has nowhere to look one up.
  return NameOf(hero.story && hero.guanzhiid != 0 ? hero.story->GetGuanzhiInfo(hero.guanzhiid) : nullptr, absent);
}

std::string Loyalty(const DataHero& hero, const char* absent) {
  // A master owes loyalty to nobody, so he is treated like a hero without a group.
  return hero.group && !hero.isMaster() ? hero.Zhong_UI() : absent;
}

std::string ArrivalDays(const DataArmy& army) { return LANG::format("UI_DAYS", army.m_daystowar); }

std::string SkillInSlot(const DataHero& hero, std::size_t slot) {
  return slot < hero.skills.size() ? Datacenter::Instance().fix->GetSkillString(hero.skills[slot]) : "";
}

const FormatInfo* Formation(int id) {
  const Datacenter& store = Datacenter::Instance();
  // Without a story the fixed data answers, so formations can be named outside a game.
  return store.CurStory ? store.CurStory->GetZhenxingInfo(id) : store.fix->formats.Find(id);
}

std::string FormationInSlot(const DataHero& hero, std::size_t slot) {
  return slot < hero.formatlist.size() ? NameOf(Formation(hero.formatlist[slot])) : "";
}

const MetaGroup* Summary(const DataGroup& group) {
  const MetaGroup* summary = group.story->MetaGroups.Find(group.id);
  if (!summary) LogWarning(Format("metagroup err:{0}", group.id));
  return summary;
}

const DataRelation* RelationTo(const DataGroup& group) {
  const DataGroup* in_turn = group.story->curGroup;
  return in_turn ? group.story->GetRelation(in_turn->id, group.id) : nullptr;
}

std::string TechMonths(const DataGroup& group, TECH_ITEM tech, const std::string& done) {
  if (TechData::GetNeedType(tech) != TechData::NeedType::GOLD) return "-";
  // Comes before the progress, so a finished technology never shows months.
  if (group.HasTech(tech)) return done;
  const int needed = TechData::GetMonthNeed(tech);
  // With 6 months needed, a technology not under research shows "-/6", and the current one after 2
  // months "2/6".
  if (group.techdata.m_cur_research_item != tech) return Format("-/{0}", needed);
  return Format("{0}/{1}", group.techdata.m_used_month, needed);
}

std::string TechFame(const DataGroup& group, TECH_ITEM tech, const std::string& done) {
  if (TechData::GetNeedType(tech) != TechData::NeedType::SHENGWANG) return "-";
  return group.HasTech(tech) ? done : Format("{0}/{1}", group.Shengwang(), TechData::GetShengwangNeed(tech));
}

}  // namespace quorvel::cells
