/*
 * Loads, saves, scales and composites pixels held in memory. SDL works on them through `View`,
 * which wraps the pixel vector in a surface without copying, so what SDL writes there lands in the
 * bitmap. Blending and recolouring go pixel by pixel through `Over`, `Tinted` and `Greyed`, in
 * whole-number arithmetic that rounds down.
 */
#include "engine/canvas/bitmap.h"

#include <SDL_image.h>

#include "engine/base/engine_log.h"

namespace quorvel {
namespace {

constexpr std::uint32_t kLargestPngSide = 4096;

// Read from the header, so that a small file cannot ask for gigabytes.
bool IsPngOfSaneSize(std::string_view bytes) {
  constexpr std::size_t kWidthAt = 16, kHeightAt = 20;
  // The length is tested first, because `substr` throws when its start lies past the end.
  if (bytes.size() < kHeightAt + 4 || !bytes.starts_with("\x89PNG") || bytes.substr(12, 4) != "IHDR") return false;
  const auto number_at = [&](std::size_t at) {
    std::uint32_t number = 0;
    // The numbers are big-endian: 00 00 01 00 reads as 256.
    for (const unsigned char byte : bytes.substr(at, 4)) number = number << 8 | byte;
    return number;
  };
  return number_at(kWidthAt) <= kLargestPngSide && number_at(kHeightAt) <= kLargestPngSide;
}

}  // namespace

Color Over(Color top, Color bottom) {
  if (top.a == 255 || bottom.a == 0) return top;
  if (top.a == 0) return bottom;
  // White of alpha 128 over opaque black: `under` is 127, `alpha` 255 and each channel 128. The
  // early returns leave `top.a` above 0, so `alpha` is never a zero divisor.
  const int under = bottom.a * (255 - top.a) / 255;
  const int alpha = top.a + under;
  const auto mix = [&](int upper, int lower) {
    const int sum = upper * top.a + lower * under;
    return static_cast<std::uint8_t>(alpha == 255 ? sum / 255 : sum / alpha);
  };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), static_cast<std::uint8_t>(alpha)};
}

Color Tinted(Color colour, Color tint) {
  const auto times = [](int a, int b) { return static_cast<std::uint8_t>(a * b / 255); };
  return {times(colour.r, tint.r), times(colour.g, tint.g), times(colour.b, tint.b), times(colour.a, tint.a)};
}

Color Greyed(Color colour) {
  // A little darker than its brightness, so that white greys out too.
  const auto level = static_cast<std::uint8_t>((colour.r * 30 + colour.g * 59 + colour.b * 11) / 140);
  return {level, level, level, colour.a};
}

// Negative sides count as 0. The pixel count uses the clamped members, which are declared before
// `pixels_` and so are set first.
Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::size_t(width_) * height_, fill) {}

std::optional<Bitmap> Bitmap::FromPng(std::string_view bytes) {
  if (!IsPngOfSaneSize(bytes)) return std::nullopt;
  // The 1 makes SDL_image close the stream, also on failure, when `Adopt` gets null.
  return Adopt(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "PNG"));
}

std::optional<Bitmap> Bitmap::Adopt(SDL_Surface* surface) {
  if (!surface) return std::nullopt;
  Bitmap bitmap(surface->w, surface->h);
  // Copies the channels as they are; blending would multiply translucent colours by their alpha.
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(surface, nullptr, bitmap.View().get(), nullptr);
  SDL_FreeSurface(surface);
  return bitmap;
}

bool Bitmap::SavePng(const Path& path) const {
  if (IMG_SavePNG(View().get(), path.c_str()) == 0) return true;
  LogError("cannot write " + path.string() + ": " + SDL_GetError());
  return false;
}

std::shared_ptr<SDL_Surface> Bitmap::View() const {
  // The cast lets const methods hand their pixels to SDL for reading. Write through a view only
  // when the bitmap itself is not const, as `Adopt` and `Scaled` do with their new ones.
  return {SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color*>(pixels_.data()), width_, height_, 32, width_ * 4,
                                             SDL_PIXELFORMAT_RGBA32),
          SDL_FreeSurface};
}

// An empty bitmap counts as opaque.
bool Bitmap::Opaque() const {
  return std::ranges::all_of(pixels_, [](Color pixel) { return pixel.a == 255; });
}

void Bitmap::Blend(const Bitmap& source, int x, int y, Color tint) {
  // Clips to the overlap, so any offset will do: with x = -3, column 0 here takes column 3 of the
  // source.
  const int right = std::min(width_, x + source.width_), bottom = std::min(height_, y + source.height_);
  for (int row = std::max(y, 0); row < bottom; ++row) {
    for (int column = std::max(x, 0); column < right; ++column) {
      const Color pixel = source.At(column - x, row - y);
      if (pixel.a != 0) At(column, row) = Over(tint == kWhite ? pixel : Tinted(pixel, tint), At(column, row));
    }
  }
}

void Bitmap::Tint(Color tint) {
  for (Color& pixel : pixels_) pixel = Tinted(pixel, tint);
}

void Bitmap::MakeGrey() {
  for (Color& pixel : pixels_) pixel = Greyed(pixel);
}

Bitmap Bitmap::Scaled(int width, int height) const {
  Bitmap scaled(width, height);
  // When this bitmap is empty, the result keeps its clear fill.
  if (!pixels_.empty() && !scaled.pixels_.empty()) {
    SDL_SoftStretchLinear(View().get(), nullptr, scaled.View().get(), nullptr);
  }
  return scaled;
}

Bitmap Bitmap::Cropped(int x, int y, int width, int height) const {
  Bitmap part(width, height);
  // The negative offset brings (x, y) to the corner. Parts of the area outside this bitmap stay
  // clear.
  part.Blend(*this, -x, -y);
  return part;
}

}  // namespace quorvel
