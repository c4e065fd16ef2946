#pragma once

#include "engine/base/task.h"

namespace quorvel {

struct DataStory;

// What the store, the campaign and the battle ask of the scripts of a story in play. This base runs no script.
class StoryHost {
 public:
  virtual ~StoryHost() = default;

  // Reads the story's `storearea` and runs its main script. The story owns the host and outlives it.
  virtual void Init(DataStory&) {}
  // Writes the scripts' storage into the story's `storearea`.
  virtual void Save() {}

  virtual Task<> Handle_StoryStart() { co_return; }
  virtual Task<> Handle_StoryLoad() { co_return; }
  virtual Task<> Handle_L1Month() { co_return; }
  virtual Task<> Handle_L2Start() { co_return; }
  virtual Task<> Handle_GameWin() { co_return; }
  virtual Task<> Handle_GameOver() { co_return; }
};

}  // namespace quorvel
