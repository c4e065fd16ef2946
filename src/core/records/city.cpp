/*
 * Keeps a city's posts and its officers' own records in agreement, and answers questions about its
 * troops, neighbours and officers.
 */
#include "core/records/city.h"

#include "core/records/record_table.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

// The outgoing officer falls back to NEIZHENG; a null hero leaves the post vacant. Only this one
// post is changed, so another post that holds the same officer still points to him.
void FillPost(DataHero*& holder, DataHero* hero, HERO_DANDANG post) {
  if (holder == hero) return;
  if (holder) holder->dandang = HERO_DANDANG::NEIZHENG;
  holder = hero;
  if (holder) holder->dandang = post;
}

}  // namespace

void DataCity::SetDevShangye(DataHero* hero) { FillPost(m_citydev.m_shangye, hero, HERO_DANDANG::DEV_SHANGYE); }
void DataCity::SetDevNongye(DataHero* hero) { FillPost(m_citydev.m_nongye, hero, HERO_DANDANG::DEV_NONGYE); }
void DataCity::SetDevFangzai(DataHero* hero) { FillPost(m_citydev.m_fangzhai, hero, HERO_DANDANG::DEV_FANGZAI); }
void DataCity::SetDevChengfang(DataHero* hero) { FillPost(m_citydev.m_chengfang, hero, HERO_DANDANG::DEV_CHENGFANG); }

void DataCity::SetTaishou(DataHero* hero) {
  // Cleared before the new mark is set, so appointing the present governor again leaves him
  // marked.
  if (m_taishou) m_taishou->taishou = false;
  m_taishou = hero;
  if (m_taishou) m_taishou->taishou = true;
}

// Counts the officers in service only, not the unaffiliated or the hermits; the reserves are added
// on request.
int DataCity::GetShibing(bool with_reserves) const {
  int total = with_reserves ? yubei : 0;
  for (const DataHero* hero : m_herolist) total += hero->soldier;
  return total;
}

std::vector<DataCity*> DataCity::GetCityLinkByFilter(const CityFilter& filter) const {
  return FilterRecords(m_citylink, filter);
}

std::vector<DataHero*> DataCity::GetHeroByFilter(const HeroFilter& filter) const {
  return FilterRecords(m_herolist, filter);
}

std::string DataCity::DebugName() const { return Format("{0}:{1}:{2}", id, name, m_groupid); }

std::string DataCity::ToColorStr() const { return Format("<color=#006cd6ff>{0}</color>", Name()); }

}  // namespace quorvel
