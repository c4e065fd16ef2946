/*
 * Reads and writes the hatred and alliance months that pairs of factions share, and settles the
 * dealings that depend on them. Alliance and tribute are split in two: a calculation that changes
 * nothing, and an action that moves the goods and then updates the relation. The actions check
 * neither acceptance nor the giver's stores, so callers must do that first. The two stratagems
 * only have their chances worked out here.
 */
#include "campaign/rules/diplomacy.h"

#include <cmath>

#include "campaign/rules/personnel.h"
#include "engine/base/engine_log.h"
#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr int kLeastAllianceOffer = 2000;
constexpr int kBitterHatred = 70;
constexpr int kHatredEasedByAlliance = 20;

// Creates the record on first use. Callers rule out a faction paired with itself beforehand.
DataRelation& RelationToWrite(const DataGroup& a, const DataGroup& b) {
  DataRelation* relation = a.story->GetRelation(a.id, b.id);
  return relation ? *relation : a.story->AddRelation({.groupa = a.id, .groupb = b.id});
}

// One gold counts as two food: 500 gold with 300 food is worth 1300.
int WorthInFood(int jin, int liang) { return liang + 2 * jin; }

void Give(DataGroup& from, DataGroup& to, int jin, int liang) {
  from.gold -= jin;
  from.food -= liang;
  to.gold += jin;
  to.food += liang;
}

// Whether `a` is allied with somebody whom `b` hates.
bool HasHatedAlly(const DataGroup& a, const DataGroup& b) {
  return std::ranges::any_of(GetJiemengs(*a.story, a.id),
                             [&](const DataGroup* ally) { return ally != &b && GetHate(b, *ally) >= kBitterHatred; });
}

}  // namespace

std::vector<DataRelation*> GetRelations(const DataStory& story, int groupid) {
  // This list is the function's own, so filtering it leaves the story's relations alone, and
  // callers may remove relations while walking the result.
  std::vector<DataRelation*> relations = story.relations.All();
  std::erase_if(relations,
                [=](const DataRelation* each) { return each->groupa != groupid && each->groupb != groupid; });
  return relations;
}

std::vector<DataGroup*> GetJiemengs(const DataStory& story, int groupid) {
  std::vector<DataGroup*> allies;
  for (const DataRelation* relation : GetRelations(story, groupid)) {
    DataGroup* other = story.GetGroup(relation->GetAnotherGroup(groupid));
    // A relation may name a faction that is no longer found, and one with no months left is no
    // alliance.
    if (other && relation->jmm > 0) allies.push_back(other);
  }
  return allies;
}

bool isAllied(const DataGroup& a, const DataGroup& b) {
  const DataRelation* relation = a.story->GetRelation(a.id, b.id);
  return a.id != b.id && relation && relation->jmm > 0;
}

int GetHate(const DataGroup& a, const DataGroup& b) {
  const DataRelation* relation = a.story->GetRelation(a.id, b.id);
  return relation ? relation->hate : 0;
}

void AddHate(const DataGroup& a, const DataGroup& b, int add) {
  if (a.id != b.id) RelationToWrite(a, b).SetHate(GetHate(a, b) + add);
}

void SetAllianceMonths(const DataGroup& a, const DataGroup& b, int months) {
  if (a.id != b.id) RelationToWrite(a, b).SetJmm(months);
}

bool CalcJiemeng(const JieMengData& data) {
  const DataGroup& source = *data.m_source_group;
  const DataGroup& dest = *data.m_dest_group;
  // The 500 is a head start: goods worth 1500 already reach the least offer.
  const int offer = WorthInFood(data.m_jin, data.m_liang) + 500;
  // The cap keeps the cube below within 64 bits.
  const int64_t hate = std::min(GetHate(source, dest), 10000);
  // The price grows with the cube of hatred and with the term. For 6 months, hatred 8 asks 1536,
  // so the fixed minimum decides; hatred 10 asks 3000 and hatred 20 asks 24,000.
  if (offer < kLeastAllianceOffer || offer < hate * hate * hate * data.m_qixian / 2) return false;
  // The record's own order decides whose allies are looked at.
  const DataRelation* relation = source.story->GetRelation(source.id, dest.id);
  return relation && relation->groupa == dest.id ? !HasHatedAlly(dest, source) : !HasHatedAlly(source, dest);
}

void JieMeng(DataGroup& source, const JieMengData& data) {
  Give(source, *data.m_dest_group, data.m_jin, data.m_liang);
  AddHate(source, *data.m_dest_group, -kHatredEasedByAlliance);
  SetAllianceMonths(source, *data.m_dest_group, data.m_qixian);
}

// The square root makes large tributes less effective: 100 gold with 200 food is worth 400 and
// removes 20 hatred, while four times as much removes only 40.
int CalcWJJingong(const JingongData& data) {
  return ToInt(std::sqrt(static_cast<float>(WorthInFood(data.m_jin, data.m_liang))));
}

void WJJingong(DataGroup& source, const JingongData& data) {
  Give(source, *data.m_dest_group, data.m_jin, data.m_liang);
  const int drop = CalcWJJingong(data);
  AddHate(source, *data.m_dest_group, -drop);
  LogInfo(Format("hate dec : {0}", drop));
}

float CalcWJQuhuRate(const QuhuData& data) {
  const DataHero* governor = data.m_dest_city->Taishou();
  if (!governor || governor->yexin < 8 || governor->yiqi > 12) return 0;
  const int dislike = CalcLikeCycle(governor->like, data.m_dest_city->m_group->Master()->like);
  const int discontent = dislike / 4 + 60 - governor->zhong;
  const int pull = discontent + data.m_jin / 100;
  // Gold only strengthens discontent that is already there. A dislike of 40 and a loyalty of 60
  // give 10 + 60 - 60 = 10; 1000 gold adds 10, for a chance of 0.2. At a discontent of 0 or less
  // no sum helps.
  return discontent <= 0 ? 0 : pull / 100.0f;
}

// The envoy must beat the lord of faction a in Zhi, or gold is useless. A lead of 20 with 2000
// gold gives 0.05 + 0.05 = 0.1. Faction b has no influence.
float CalcWJErhuRate(const ErhuData& data) {
  const int edge = data.m_shizhe->Zhi() - data.m_groupa->Master()->Zhi();
  return edge < 1 ? 0 : edge / 400.0f + data.m_jin / 40000.0f;
}

}  // namespace quorvel
