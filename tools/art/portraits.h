#pragma once

#include <string>

#include "art/studio.h"
#include "engine/base/files.h"

namespace quorvel::art {

// Adds "face/N" for every officer number and speaker, and "pack/N" for the faces that the editor offers.
void DrawPortraits(const Studio& studio, const Path& content, Pictures& pictures);

// The pictures "pack/N" as a resource pack in the database encoding.
std::string EncodePortraitPack(const Pictures& pictures);

}  // namespace quorvel::art
