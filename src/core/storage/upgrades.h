#pragma once

#include <string_view>

#include "engine/base/json.h"

// Brings stored stories and saves from older record shapes up to date. It works on untyped JSON, since the typed
// reader would refuse some of them. `exver` is the release tag for the notes.
namespace quorvel {

// Rewrites only the files that change, and throws when it cannot. A damaged file is left for the loader to report.
void UpdateStorySaveBeforeLoad(std::string_view exver);

// Each gives true when it changed the story.
bool UpdateDBVersion_names(Json& story);
bool UpdateGroupColor(Json& story, std::string_view exver);

void WriteUpdateLog(Json& story, std::string_view exver, std::string_view note);

}  // namespace quorvel
