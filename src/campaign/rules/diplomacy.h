#pragma once

#include <vector>

#include "core/records/story.h"

// Relations between factions. A missing relation counts as no hatred and no alliance; writing to one creates it.
namespace quorvel {

// The proposal of an alliance.
struct JieMengData {
  DataGroup* m_source_group = nullptr;
  DataGroup* m_dest_group = nullptr;
  int m_jin = 0;
  int m_liang = 0;
  int m_qixian = 6;              // months
  DataHero* m_shizhe = nullptr;  // the envoy
};

// A tribute.
struct JingongData {
  DataGroup* m_dest_group = nullptr;
  int m_jin = 0;
  int m_liang = 0;
  DataHero* m_shizhe = nullptr;
};

// The stratagem that makes a governor break away.
struct QuhuData {
  DataCity* m_dest_city = nullptr;
  int m_jin = 0;
  DataHero* m_shizhe = nullptr;
};

// The stratagem that sets faction a against faction b.
struct ErhuData {
  DataGroup* m_groupa = nullptr;
  DataGroup* m_groupb = nullptr;
  int m_jin = 0;
  DataHero* m_shizhe = nullptr;
};

std::vector<DataRelation*> GetRelations(const DataStory& story, int groupid);
// The faction's allies.
std::vector<DataGroup*> GetJiemengs(const DataStory& story, int groupid);
bool isAllied(const DataGroup& a, const DataGroup& b);
int GetHate(const DataGroup& a, const DataGroup& b);
// `add` may be negative.
void AddHate(const DataGroup& a, const DataGroup& b, int add);
void SetAllianceMonths(const DataGroup& a, const DataGroup& b, int months);

// Whether the alliance is accepted, and its terms carried out.
bool CalcJiemeng(const JieMengData& data);
void JieMeng(DataGroup& source, const JieMengData& data);
// The hatred that a tribute removes, and the tribute carried out.
int CalcWJJingong(const JingongData& data);
void WJJingong(DataGroup& source, const JingongData& data);

// The chances of the two stratagems.
float CalcWJQuhuRate(const QuhuData& data);
float CalcWJErhuRate(const ErhuData& data);

}  // namespace quorvel
