#pragma once

#include "core/records/story.h"

namespace quorvel {

// A faction's starting gold and food, from its ruler's stored abilities.
int CalcInitGold(const DataGroup& group);
int CalcInitFood(const DataGroup& group);

// The food that soldiers eat at home in so many days. `group` may be null.
int CalcBinliangNeedNormal(const DataStory& story, const DataGroup* group, int shibing, int days);

}  // namespace quorvel
