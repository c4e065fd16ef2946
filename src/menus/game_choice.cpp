/*
 * Replaces the story in play by a new one, a random one or a save. All three run their steps
 * through one helper that restores the former story if a step fails.
 */
#include "menus/game_choice.h"

#include "campaign/rules/random_mode.h"
#include "core/store/datacenter.h"

namespace quorvel {
namespace {

constexpr int kRandomStartStory = 2;

bool KeepingTheGameOnRefusal(const std::function<bool(Datacenter&)>& replace) {
  Datacenter& store = Datacenter::Instance();
  // This shared pointer keeps the old story alive while the store puts another in its place.
  const std::shared_ptr<DataStory> in_play = store.CurStory;
  if (replace(store)) return true;
  store.CurStory = in_play;
  Datacenter::ClearFaceCache();
  return false;
}

}  // namespace

bool ChooseStory(int sid) {
  return KeepingTheGameOnRefusal([sid](Datacenter& store) { return store.SelectStory(sid, true); });
}

bool PrepareRandomStory() {
  return KeepingTheGameOnRefusal([](Datacenter& store) {
    // The order matters: the dealing works on the story just selected, activation follows on the
    // result, and the first failure skips the rest.
    return store.SelectStory(kRandomStartStory, true) && RandomMode(*store.CurStory) && store.ActiveStory(true);
  });
}

bool LoadSavedGame(int slot) {
  return KeepingTheGameOnRefusal([slot](Datacenter& store) {
    if (!store.SelectStory(slot, false)) return false;
    store.NewGameStoryId = 0;
    return store.ActiveStory(false);
  });
}

}  // namespace quorvel
