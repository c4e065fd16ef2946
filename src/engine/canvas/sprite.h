#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/bitmap.h"

namespace quorvel {

// How a sprite is wanted in pixels.
struct RasterRequest {
  int width = 0, height = 0;
  Color tint = kWhite;
  bool grey = false;
  // Sets the size of a nine-slice picture's borders; with 0 the whole picture is stretched.
  float pixels_per_unit = 0;

  bool operator==(const RasterRequest&) const = default;
};

// A cheap, shared handle of a picture, or of none.
class Sprite {
 public:
  Sprite() = default;
  // One pixel is one unit.
  explicit Sprite(Bitmap bitmap);

  // A packaged SVG or PNG picture. `Load` logs an error when it is missing; `Find` does not.
  static Sprite Load(std::string_view resource);
  static Sprite Find(std::string_view resource);
  // "<prefix>_0", "<prefix>_1" and so on, as far as they go.
  static std::vector<Sprite> LoadFrames(std::string_view prefix);
  // None when the data is not a picture. An SVG root's `data-slice="left top right bottom"` makes it nine-slice.
  static Sprite FromPng(std::string_view bytes);
  static Sprite FromSvg(std::string text);

  explicit operator bool() const { return picture_ != nullptr; }
  bool operator==(const Sprite&) const = default;
  // In canvas units.
  Vec2 Size() const;

  // The picture at exactly the requested size; recent results are cached.
  SharedBitmap Raster(const RasterRequest& request) const;
  // Starts rastering an untinted picture on a thread of its own, for a frame to come: a large picture can take
  // longer than a frame. `Raster` then takes the result, waiting for it if need be.
  void RasterAhead(const RasterRequest& request) const;
  // Whether `Raster` would give the picture at once, without rastering it or waiting for it.
  bool Rastered(const RasterRequest& request) const;

 private:
  struct Picture;
  std::shared_ptr<const Picture> picture_;
};

}  // namespace quorvel
