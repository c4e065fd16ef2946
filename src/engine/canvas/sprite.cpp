#include "engine/canvas/sprite.h"

#include <SDL_image.h>

#include <future>
#include <map>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "engine/base/engine_log.h"
#include "engine/base/format.h"
#include "engine/base/numbers.h"
#include "engine/base/resources.h"

namespace quorvel {

struct Sprite::Picture {
  Picture() {
    static std::uint64_t count = 0;
    id = ++count;
  }

  Bitmap Stretched(int width, int height) const;

  std::uint64_t id;
  Vec2 size;
  std::optional<Insets> slice;
  Bitmap bitmap;
  std::string svg, view_box;
  std::size_t root_tag_end = 0;
};

namespace {

struct RasterKey {
  std::uint64_t picture;
  RasterRequest request;

  bool operator==(const RasterKey&) const = default;
};

struct RasterKeyHash {
  std::size_t operator()(const RasterKey& key) const {
    return ((key.picture * 8191 + key.request.width) * 8191 + key.request.height) * 8191 + key.request.tint.ToRgba();
  }
};

// Two generations: when the young one is full it becomes the old one, and what is still in use moves back.
class RasterCache {
 public:
  template <typename Make>
  SharedBitmap Get(const RasterKey& key, Make make) {
    if (const auto found = young_.find(key); found != young_.end()) return found->second;
    const auto aged = old_.extract(key);
    SharedBitmap bitmap = aged ? aged.mapped() : std::make_shared<const Bitmap>(make());
    if (young_bytes_ > kGenerationBytes) {
      old_ = std::exchange(young_, {});
      young_bytes_ = 0;
    }
    young_bytes_ += bitmap->pixels().size() * sizeof(Color);
    return young_[key] = bitmap;
  }
  bool Holds(const RasterKey& key) const { return young_.contains(key) || old_.contains(key); }

 private:
  static constexpr std::size_t kGenerationBytes = 20 << 20;

  std::unordered_map<RasterKey, SharedBitmap, RasterKeyHash> young_, old_;
  std::size_t young_bytes_ = 0;
};

RasterCache& Cache() {
  static RasterCache cache;
  return cache;
}

// Pictures being rastered on threads of their own, until they are wanted. Only the main thread uses the table.
std::unordered_map<RasterKey, std::future<Bitmap>, RasterKeyHash>& Ahead() {
  static std::unordered_map<RasterKey, std::future<Bitmap>, RasterKeyHash> ahead;
  return ahead;
}

std::string Attribute(std::string_view tag, const std::string& name) {
  for (std::size_t at = tag.find(name + '='); at != tag.npos; at = tag.find(name + '=', at + 1)) {
    const std::size_t quote = at + name.size() + 1;
    if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || quote >= tag.size()) continue;
    return std::string(tag.substr(quote + 1, tag.find(tag[quote], quote + 1) - quote - 1));
  }
  return {};
}

// For each of `length` pixels, the source pixel that it shows: the borders as they are and the middle stretched.
std::vector<int> SliceAxis(int source, int length, int first_border, int last_border) {
  const int borders = first_border + last_border;
  if (borders > length) {
    first_border = first_border * length / borders;
    last_border = length - first_border;
  }
  std::vector<int> from(length);
  const int middle = length - first_border - last_border, source_middle = source - first_border - last_border;
  for (int i = 0; i < length; ++i) {
    const int at = i < first_border            ? i
                   : i >= length - last_border ? source - (length - i)
                                               : first_border + (i - first_border) * source_middle / middle;
    from[i] = std::clamp(at, 0, source - 1);
  }
  return from;
}

Bitmap NineSlice(const Bitmap& source, const Insets& slice, const RasterRequest& request) {
  const auto pixels = [&](float units) { return RoundToInt(units * request.pixels_per_unit); };
  const auto columns = SliceAxis(source.width(), request.width, pixels(slice.left), pixels(slice.right));
  const auto rows = SliceAxis(source.height(), request.height, pixels(slice.top), pixels(slice.bottom));
  Bitmap result(request.width, request.height);
  for (int y = 0; y < request.height; ++y) {
    for (int x = 0; x < request.width; ++x) result.At(x, y) = source.At(columns[x], rows[y]);
  }
  return result;
}

}  // namespace

Bitmap Sprite::Picture::Stretched(int width, int height) const {
  if (svg.empty()) return bitmap.Scaled(width, height);
  // Later attributes win, and these let the picture take any shape.
  const std::string sized = std::string(svg).insert(
      root_tag_end,
      Format(R"( width="{0}" height="{1}" viewBox="{2}" preserveAspectRatio="none")", width, height, view_box));
  const std::shared_ptr<SDL_RWops> stream(SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size())),
                                          SDL_RWclose);
  auto drawn = Bitmap::Adopt(IMG_LoadSizedSVG_RW(stream.get(), width, height));
  return drawn ? std::move(*drawn) : Bitmap(width, height);
}

Sprite::Sprite(Bitmap bitmap) {
  auto picture = std::make_shared<Picture>();
  picture->size = {static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
  picture->bitmap = std::move(bitmap);
  picture_ = std::move(picture);
}

Sprite Sprite::FromPng(std::string_view bytes) {
  auto bitmap = Bitmap::FromPng(bytes);
  return bitmap ? Sprite(std::move(*bitmap)) : Sprite();
}

Sprite Sprite::FromSvg(std::string text) {
  const std::size_t begin = text.find("<svg"), end = text.find('>', begin);
  if (end == std::string::npos) return {};
  const std::string_view tag = std::string_view(text).substr(begin, end - begin);

  auto picture = std::make_shared<Picture>();
  std::istringstream(Attribute(tag, "width") + ' ' + Attribute(tag, "height")) >> picture->size.x >> picture->size.y;
  if (picture->size.x <= 0 || picture->size.y <= 0) return {};
  picture->view_box = Attribute(tag, "viewBox");
  if (picture->view_box.empty()) picture->view_box = Format("0 0 {0} {1}", picture->size.x, picture->size.y);
  if (Insets s; std::istringstream(Attribute(tag, "data-slice")) >> s.left >> s.top >> s.right >> s.bottom) {
    picture->slice = s;
  }
  picture->root_tag_end = tag.ends_with('/') ? end - 1 : end;
  picture->svg = std::move(text);

  Sprite sprite;
  sprite.picture_ = std::move(picture);
  return sprite;
}

Sprite Sprite::Find(std::string_view resource) {
  static std::map<std::string, Sprite, std::less<>> loaded;
  if (const auto found = loaded.find(resource); found != loaded.end()) return found->second;
  auto bytes = ReadResource(resource);
  if (!bytes) return {};
  return loaded[std::string(resource)] = bytes->starts_with("\x89PNG") ? FromPng(*bytes) : FromSvg(std::move(*bytes));
}

Sprite Sprite::Load(std::string_view resource) {
  Sprite sprite = Find(resource);
  if (!sprite) LogError(Format("missing picture: {0}", resource));
  return sprite;
}

std::vector<Sprite> Sprite::LoadFrames(std::string_view prefix) {
  std::vector<Sprite> frames{Load(Format("{0}_0", prefix))};
  while (Sprite next = Find(Format("{0}_{1}", prefix, frames.size()))) frames.push_back(std::move(next));
  return frames;
}

Vec2 Sprite::Size() const { return picture_ ? picture_->size : Vec2{}; }

SharedBitmap Sprite::Raster(const RasterRequest& wanted) const {
  if (!picture_ || wanted.width <= 0 || wanted.height <= 0) return std::make_shared<const Bitmap>();
  RasterRequest request = wanted;
  if (!picture_->slice) request.pixels_per_unit = 0;

  return Cache().Get({picture_->id, request}, [&] {
    if (auto ahead = Ahead().extract({picture_->id, request})) return ahead.mapped().get();
    if (request.tint != kWhite || request.grey) {
      Bitmap coloured = *Raster({request.width, request.height, kWhite, false, request.pixels_per_unit});
      coloured.Tint(request.tint);
      if (request.grey) coloured.MakeGrey();
      return coloured;
    }
    if (request.pixels_per_unit <= 0) return picture_->Stretched(request.width, request.height);
    const Vec2 whole = picture_->size * request.pixels_per_unit;
    return NineSlice(*Raster({CeilToInt(whole.x), CeilToInt(whole.y)}), *picture_->slice, request);
  });
}

void Sprite::RasterAhead(const RasterRequest& wanted) const {
  if (!picture_ || wanted.width <= 0 || wanted.height <= 0) return;
  // Tints and slices are quick to make from a plain picture, which is what takes long.
  if (wanted.tint != kWhite || wanted.grey || picture_->slice) return;
  const RasterKey key{picture_->id, {wanted.width, wanted.height}};
  if (Cache().Holds(key) || Ahead().contains(key)) return;
  // The picture never changes, and the thread holds it until it is done.
  Ahead().emplace(key,
                  std::async(std::launch::async, [picture = picture_, width = wanted.width, height = wanted.height] {
                    return picture->Stretched(width, height);
                  }));
}

bool Sprite::Rastered(const RasterRequest& wanted) const {
  if (!picture_ || wanted.width <= 0 || wanted.height <= 0) return true;
  RasterRequest request = wanted;
  if (!picture_->slice) request.pixels_per_unit = 0;
  const RasterKey key{picture_->id, request};
  if (Cache().Holds(key)) return true;
  const auto ahead = Ahead().find(key);
  return ahead != Ahead().end() && ahead->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace quorvel
