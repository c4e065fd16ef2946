#pragma once

// Replacing the game in play. Each gives false, with the game in play kept, when the store refuses.
namespace quorvel {

// A copy of an installed story, not yet activated.
[[nodiscard]] bool ChooseStory(int sid);
// Lords, officers and cities dealt anew; activated.
[[nodiscard]] bool PrepareRandomStory();
// A copy of a save; activated.
[[nodiscard]] bool LoadSavedGame(int slot);

}  // namespace quorvel
