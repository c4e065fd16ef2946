#pragma once

#include "art/studio.h"
#include "engine/base/files.h"

namespace quorvel::art {

// Every picture of the game, drawn from the folder `content`.
Pictures DrawGallery(const Path& content);

// Checks the pictures against content/art/required.txt and writes them as packaged resources.
void PackageGallery(const Pictures& pictures, const Path& content, const Path& resources);

}  // namespace quorvel::art
