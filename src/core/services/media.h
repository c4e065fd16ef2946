#pragma once

#include <string>
#include <string_view>

#include "core/records/story.h"
#include "engine/canvas/sprite.h"
#include "engine/platform/audio.h"

// The pictures and sounds that records refer to. They are cached until another story is selected.
namespace quorvel {

// Decodes data URIs; another kind of data, or damaged data, gives none.
struct ResHelper {
  static Sprite loadAsSprite(std::string_view data);
  static AudioClip loadAsAudioClip(std::string_view data);
};

// Portraits are 64 x 80, and whatever cannot be found is the default portrait. A number is looked for in the portrait
// packs, then in the data folder's "face" folder, then in the package.
Sprite DefaultFace();
Sprite GetFace(int fid);
// "def:N" is a number, "res:N" a resource of the story in play, and a data URI the picture itself.
Sprite GetFace(const std::string& faceid);
Sprite GetFace(const DataHero* hero);

// These give none for what is missing or malformed.
Sprite GetItemTexture(const DataItem& item);
// The story's resource whose id follows the colon.
Sprite GetStoryPicture(const std::string& reference, ResType type = ResType::TEX);
// The story's own music for a track.
AudioClip GetBgm(BGM track);

}  // namespace quorvel
