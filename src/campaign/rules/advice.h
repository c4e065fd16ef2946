#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/records/story.h"

// What a human faction's adviser has to say.
namespace quorvel {

using Hint = std::optional<std::string>;

Hint PlayerCanmouBingliangShort(const DataGroup& group);
Hint PlayerCanmouMyHeroZhongLow(const DataGroup& group);
Hint PlayerCanmouDengyongAdv(const DataGroup& group);
Hint PlayerCanmouJiemengAdv(const DataGroup& group);
Hint PlayerCanmouAttackAdv(const DataGroup& group);
Hint PlayerCanmouXianrenAdv(const DataGroup& group);
Hint PlayerCanmouItemAdv(const DataGroup& group);
// Not part of the seasonal advice.
Hint PlayerCanmouCityRisk(const DataGroup& group);

// The one hint, or two from a very clever adviser, that he gives at the start of a season.
std::vector<std::string> SeasonalHints(const DataGroup& group);

// The cities that he proposes to develop at once, for the usual price each; empty for no proposal.
std::vector<DataCity*> ProposedDevelopment(const DataGroup& group);

}  // namespace quorvel
