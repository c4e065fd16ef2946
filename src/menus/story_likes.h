#pragma once

// A story can be liked once a calendar day. The days are kept in the preference "todaylike".
namespace quorvel {

bool isTodayLiked(int sid);
void setTodayLike(int sid);

}  // namespace quorvel
