/*
 * Keeps, as JSON in one preference, the day on which each story was last liked, and compares it
 * with today.
 */
#include "menus/story_likes.h"

#include "core/records/typed_json.h"
#include "engine/base/engine_log.h"
#include "engine/base/wall_clock.h"
#include "engine/platform/preference_store.h"

namespace quorvel {
namespace {

constexpr const char* kPreference = "todaylike";

struct TodayLikes {
  OrderedMap<int, int> data;  // story id to day number
  QUORVEL_STORED_FIELDS(TodayLikes, STORED(data));
};

int dateTime2Int() {
  const std::tm today = ToLocalTime(WallClockNow());
  // Counting 31 days a month and 372 = 12 * 31 a year gives each date its own number: 1 March 2024
  // is 1 + 93 + 752928 = 753022.
  return today.tm_mday + 31 * (today.tm_mon + 1) + 372 * (today.tm_year + 1900);
}

TodayLikes retrieveTodayLike() {
  try {
    return FromJson<TodayLikes>(PreferenceStore::Current().GetString(kPreference, "{}"));
  } catch (const JsonError& error) {
    LogWarning(std::string("the record of likes is damaged: ") + error.what());
    // A damaged record counts as empty, and the next like overwrites it.
    return {};
  }
}

}  // namespace

bool isTodayLiked(int sid) {
  const TodayLikes likes = retrieveTodayLike();
  const int* day = likes.data.Find(sid);
  return day && *day == dateTime2Int();
}

void setTodayLike(int sid) {
  TodayLikes likes = retrieveTodayLike();
  likes.data[sid] = dateTime2Int();
  PreferenceStore::Current().SetString(kPreference, ToJson(likes));
}

}  // namespace quorvel
