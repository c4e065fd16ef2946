#pragma once

// Copies the packaged databases into the data folder. Each gives false when a file could not be written.
namespace quorvel {

inline constexpr int kBuiltInStories = 11;

[[nodiscard]] bool InitStoryDB();
[[nodiscard]] bool InitSysDB();
// Leaves a folder that already has a portrait pack alone.
[[nodiscard]] bool InitDefaultResPack();

}  // namespace quorvel
