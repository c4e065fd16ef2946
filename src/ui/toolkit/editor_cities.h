#pragma once

#include <string>

namespace quorvel {

inline constexpr int kEditorCityCount = 48;

// The name of a custom officer's home, known without a story; 0 stands for a random city.
std::string HeroEditorCity(int cityid);

}  // namespace quorvel
