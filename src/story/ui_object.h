#pragma once

#include "core/records/story.h"
#include "script/runtime/machine.h"

namespace quorvel::script {

// The global `UI`: the dialogs of whichever scene is showing, the campaign's camera and the story's sounds.
struct JsUI {
  static void RegObject(ScriptRunningMachine& srm, const DataStory& story);
};

}  // namespace quorvel::script
