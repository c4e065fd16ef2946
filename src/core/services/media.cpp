/*
 * Turns the references in records into pictures and sounds, from the portrait packs, the data
 * folder, the package or the resources of the story in play. Decoded assets go through one shared
 * set of caches, which is emptied when the datacenter's epoch changes. Story lookups need an
 * initialized datacenter with a current story and otherwise give nothing; only portraits then fall
 * back to a default picture.
 */
#include "core/services/media.h"

#include <map>

#include "core/storage/encoding.h"
#include "core/store/datacenter.h"
#include "engine/base/format.h"

namespace quorvel {
namespace {

struct Caches {
  int epoch = 0;
  std::map<int, Sprite> m_faces;
  std::map<std::string, Sprite> m_res_sprite_cache;
  std::map<BGM, AudioClip> m_res_audioclip_cache;
};

Caches& CurrentCaches() {
  static Caches caches;
  // Checked at every access, so that a reference such as res:3 does not bring up the former
  // story's picture in the new one. The assignment leaves all three maps empty.
  if (caches.epoch != Datacenter::CacheEpoch()) caches = {Datacenter::CacheEpoch()};
  return caches;
}

// What could not be made is tried again the next time.
template <class Key, class Asset, class Make>
Asset Cached(std::map<Key, Asset>& cache, const Key& key, Make make) {
  // Indexing adds an empty entry for a new key, and an empty entry counts as not made.
  Asset& asset = cache[key];
  if (!asset) asset = make();
  return asset;
}

const DataStory* StoryInPlay() { return Datacenter::Initialized() ? Datacenter::Instance().CurStory.get() : nullptr; }

const DataRes* StoryResource(std::string_view reference, ResType type) {
  const std::optional<int> id = GetResId(reference);
  return id && StoryInPlay() ? StoryInPlay()->GetRes(*id, type) : nullptr;
}

Sprite InstalledFace(int fid) {
  if (!Datacenter::Initialized()) return {};
  for (const DataResPack& pack : Datacenter::Instance().m_respack_list) {
    const std::string* data = pack.faces.Find(fid);
    // A pack whose picture is absent or cannot be decoded passes the search on to the next pack;
    // the first that decodes wins.
    if (Sprite face = data ? ResHelper::loadAsSprite(*data) : Sprite()) return face;
  }
  const std::optional<std::string> png = GameDB::readFile(Format("face/{0}.png", fid));
  return png ? Sprite::FromPng(*png) : Sprite();
}

Sprite OrDefaultFace(Sprite face) { return face ? face : DefaultFace(); }

}  // namespace

Sprite ResHelper::loadAsSprite(std::string_view data) {
  const std::optional<std::string> png = DecodeDataUri(data, pngbase_head);
  return png ? Sprite::FromPng(*png) : Sprite();
}

AudioClip ResHelper::loadAsAudioClip(std::string_view data) {
  std::optional<std::string> mp3 = DecodeDataUri(data, data.starts_with(mp3base_head) ? mp3base_head : mpegbase_head);
  return mp3 ? AudioClip::FromMp3(std::move(*mp3)) : AudioClip();
}

Sprite DefaultFace() { return Sprite::Load("face/head_def"); }

Sprite GetFace(int fid) {
  // The default is put in after the cache, so a missing portrait stays empty there and is looked
  // for again.
  return OrDefaultFace(Cached(CurrentCaches().m_faces, fid, [fid] {
    const Sprite installed = InstalledFace(fid);
    return installed ? installed : Sprite::Find(Format("face/{0}", fid));
  }));
}

Sprite GetFace(const std::string& faceid) {
  if (faceid.starts_with("data:")) {
    return OrDefaultFace(
        Cached(CurrentCaches().m_res_sprite_cache, faceid, [&] { return ResHelper::loadAsSprite(faceid); }));
  }
  if (faceid.starts_with("res:")) return OrDefaultFace(GetStoryPicture(faceid, ResType::NONE));
  const std::optional<int> number = GetResId(faceid);
  return faceid.starts_with("def:") && number ? GetFace(*number) : DefaultFace();
}

Sprite GetFace(const DataHero* hero) { return hero ? GetFace(hero->faceid) : DefaultFace(); }

Sprite GetItemTexture(const DataItem& item) {
  if (item.textureid.starts_with("res:")) return GetStoryPicture(item.textureid);
  const std::optional<int> number = GetResId(item.textureid);
  return item.textureid.starts_with("def:") && number ? Sprite::Find(Format("ui_item/{0}", *number)) : Sprite();
}

Sprite GetStoryPicture(const std::string& reference, ResType type) {
  const DataRes* resource = StoryResource(reference, type);
  // Looked up before the cache, so a reference without a resource of this type gives none even if
  // it is cached.
  if (!resource) return {};
  return Cached(CurrentCaches().m_res_sprite_cache, reference, [&] { return ResHelper::loadAsSprite(resource->data); });
}

AudioClip GetBgm(BGM track) {
  const DataStory* story = StoryInPlay();
  // A story need not have a patch, nor its patch an entry for the track.
  const BgmInfo* entry = story && story->patch ? story->patch->bgm.Find(track) : nullptr;
  const DataRes* resource = entry ? StoryResource(entry->data, ResType::AUDIO) : nullptr;
  if (!resource) return {};
  return Cached(CurrentCaches().m_res_audioclip_cache, track,
                [&] { return ResHelper::loadAsAudioClip(resource->data); });
}

}  // namespace quorvel
