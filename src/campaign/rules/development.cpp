/*
 * Raises a city's four fields through the officers posted to them. The table kDevelopmentFields
 * ties a field to its post, value, cap, ability and growth formula, and the fullness test, the
 * choice of officers and Kaifa walk it instead of naming fields. Kaifa counts the full fields,
 * posts the best officers, then adds their gains.
 */
#include "campaign/rules/development.h"

#include <cmath>

#include "campaign/rules/levels.h"
#include "campaign/rules/ranking.h"
#include "engine/base/numbers.h"
#include "engine/base/random.h"

namespace quorvel {
namespace {

int Practice(const DataHero& hero, int exp_per_point) { return GameRandom().Range(0, hero.exp / exp_per_point); }

// Natural logarithm; anything below 1 counts as 1 and gives 0, so zero or negative abilities stay
// within the function's domain.
int WholeLog(int value) { return ToInt(std::log(static_cast<float>(std::max(value, 1)))); }

void FillPosts(DataCity& city, const CityDev& posts) {
  city.SetDevShangye(posts.m_shangye);
  city.SetDevNongye(posts.m_nongye);
  city.SetDevFangzai(posts.m_fangzhai);
  city.SetDevChengfang(posts.m_chengfang);
}

}  // namespace

int CalcShangyeGrow(const DataHero& hero) { return Practice(hero, 5000) + 2 * WholeLog(hero.Mei() + 2 * hero.yiqi); }

int CalcNongyeGrow(const DataHero& hero) { return Practice(hero, 5000) + 2 * WholeLog(hero.Zheng() + 2 * hero.yexin); }

int CalcZhishuiGrow(const DataHero& hero) { return Practice(hero, 5000) + (hero.Zhi() + 2 * hero.kind) / 15; }

int CalcChengfangGrow(const DataHero& hero) { return Practice(hero, 10000) + (hero.WU() + hero.yongmeng) / 15; }

// Support costs more the larger the city and the better its support already is. With 250,000
// people and support 50 a point costs (50 + 50) * 10 = 1000 gold. The officer only supplies the
// city.
int CalcMinzhongGrow(const DataHero& hero, int jin) {
  const DataCity& city = *hero.city;
  const int hundreds = city.renkou / 100;
  const float price = (std::sqrt(static_cast<float>(hundreds)) + city.minzhong) * 10;
  return ToInt(jin / std::max(price, 1.0f));
}

float DiffCoe(const DataStory& story) { return PerDifficulty{1.0f, 1.3f, 1.7f, 1.0f}.In(story); }

// The order matters twice: earlier fields choose their officer first, and Kaifa's gains are
// indexed by it.
const std::array<DevelopmentField, 4> kDevelopmentFields = {{
    {&CityDev::m_shangye, &DataCity::shangye, [](const DataCity& city) { return city.ShangyeMax; }, &DataHero::Mei,
     CalcShangyeGrow},
    {&CityDev::m_nongye, &DataCity::nongye, [](const DataCity& city) { return city.NongyeMax; }, &DataHero::Zheng,
     CalcNongyeGrow},
    {&CityDev::m_fangzhai, &DataCity::zhishui, [](const DataCity&) { return DataCity::MaxZhishui; }, &DataHero::Zhi,
     CalcZhishuiGrow},
    {&CityDev::m_chengfang, &DataCity::chengfang, [](const DataCity&) { return DataCity::MaxChengfang; }, &DataHero::WU,
     CalcChengfangGrow},
}};

bool isDevFull(const DataCity& city) {
  return std::ranges::all_of(kDevelopmentFields, [&](const DevelopmentField& field) { return field.Room(city) == 0; });
}

CityDev CalcBestCityDev(const DataCity& city) {
  CityDev posts;
  std::vector<DataHero*> candidates = city.m_herolist;
  for (const DevelopmentField& field : kDevelopmentFields) {
    // A full field leaves its post null, which frees a good officer for the later fields.
    if (field.Room(city) == 0) continue;
    posts.*field.post = Highest(candidates, field.ability);
    std::erase(candidates, posts.*field.post);
  }
  return posts;
}

void AssignCityDev(DataCity& city, CityDev posts) {
  // Vacating first: an officer who changes posts would otherwise be sent back to civil affairs by his old one.
  FillPosts(city, {});
  FillPosts(city, posts);
}

DevelopmentGains Kaifa(DataCity& city) {
  const auto is_full = [&](const DevelopmentField& field) { return field.Room(city) == 0; };
  // Counted before anything grows, so a field filled by this run earns no bonus yet. With two full
  // fields quarters is 6, and a growth of 10 becomes 15.
  const int quarters = 4 + static_cast<int>(std::ranges::count_if(kDevelopmentFields, is_full));
  AssignCityDev(city, CalcBestCityDev(city));
  DevelopmentGains gains{};
  for (std::size_t i = 0; i < gains.size(); ++i) {
    const DevelopmentField& field = kDevelopmentFields[i];
    const DataHero* officer = city.m_citydev.*field.post;
    // Limiting the gain to the room left keeps the field within its cap; a field without an
    // officer keeps a gain of 0.
    if (officer) gains[i] = std::clamp(field.growth(*officer) * quarters / 4, 0, field.Room(city));
    city.*field.value += gains[i];
  }
  return gains;
}

}  // namespace quorvel
