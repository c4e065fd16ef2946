/*
 * Turns finished SVG text into pixels for checking and viewing. Draw is the one place that calls
 * the SVG rasteriser; the raw raster, the PNG encoder and the contact sheet all build on its
 * surface. SDL failures and blank pictures become ArtError.
 */
#include "art/proofs.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace quorvel::art {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kSheetWidth = 1800;
constexpr int kSheetGap = 4;
constexpr size_t kPngOverhead = 1024;

// Reads the first attribute of that name, so the size on the root element has to come before any
// other match, and it must be a plain number without a unit.
double Dimension(const std::string& svg, const std::string& name) {
  const size_t start = svg.find(name + "=\"") + name.size() + 2;
  return ToNumber(svg.substr(start, svg.find('"', start) - start));
}

Surface Draw(const std::string& svg, double scale) {
  const auto pixels = [&](const char* name) { return static_cast<int>(std::lround(Dimension(svg, name) * scale)); };
  // The stream reads the string's own memory, so `svg` has to outlive it.
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  Surface surface(IMG_LoadSizedSVG_RW(stream, pixels("width"), pixels("height")), SDL_FreeSurface);
  SDL_RWclose(stream);
  if (!surface) throw ArtError(IMG_GetError());
  return surface;
}

bool IsBlank(const Raster& raster) {
  // Alpha is the fourth byte of each pixel; a picture is blank when all of them are 0, whatever
  // its colours.
  for (size_t alpha = 3; alpha < raster.rgba.size(); alpha += 4) {
    if (raster.rgba[alpha] != 0) return false;
  }
  return true;
}

}  // namespace

Raster Rasterize(const std::string& svg, double scale) {
  const Surface surface = Draw(svg, scale);
  const size_t row = 4 * static_cast<size_t>(surface->w);
  Raster raster{surface->w, surface->h, std::vector<uint8_t>(row * static_cast<size_t>(surface->h))};
  // Rows are copied one at a time because a surface may pad them, making its pitch larger than 4 *
  // w. The raster has no padding.
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(&raster.rgba[row * static_cast<size_t>(y)],
                static_cast<uint8_t*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch, row);
  }
  return raster;
}

std::string EncodePng(const std::string& svg, double scale) {
  const Surface surface = Draw(svg, scale);
  // The memory stream cannot grow, so the buffer starts at twice the raw pixels plus a margin. A
  // picture of 128 by 160 with a pitch of 512 gets 2 * 81920 + 1024 = 164864 bytes.
  std::string bytes(2 * static_cast<size_t>(surface->pitch * surface->h) + kPngOverhead, '\0');
  SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool saved = IMG_SavePNG_RW(surface.get(), stream, 0) == 0;
  // The stream position is the length of the PNG, so it must be read before the stream is closed.
  bytes.resize(static_cast<size_t>(SDL_RWtell(stream)));
  SDL_RWclose(stream);
  if (!saved) throw ArtError(IMG_GetError());
  return bytes;
}

void CheckPictures(const Pictures& pictures) {
  for (const auto& [path, svg] : pictures) {
    if (IsBlank(Rasterize(svg, 1))) throw ArtError(fmt::format("the picture '{}' is blank", path));
  }
}

void WriteSheet(const Pictures& pictures, const std::vector<std::string>& prefixes, double scale,
                const std::filesystem::path& file) {
  std::vector<std::pair<Surface, SDL_Rect>> placed;
  int x = kSheetGap, y = kSheetGap, right = 0, bottom = 0;
  for (const std::string& prefix : prefixes) {
    std::vector<std::string> paths;
    for (const auto& [path, svg] : pictures) {
      if (path.starts_with(prefix)) paths.push_back(path);
    }
    // Compares runs of digits as numbers, so "face/2" comes before "face/10".
    std::ranges::sort(paths, [](const auto& a, const auto& b) { return strverscmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& path : paths) {
      Surface surface = Draw(pictures.at(path), scale);
      // Starts a new row below the tallest picture so far. The first test lets a picture wider
      // than the sheet stand alone in its row instead of wrapping again.
      if (x > kSheetGap && x + surface->w > kSheetWidth) x = kSheetGap, y = bottom;
      const SDL_Rect place{x, y, surface->w, surface->h};
      x += place.w + kSheetGap;
      right = std::max(right, x);
      bottom = std::max(bottom, y + place.h + kSheetGap);
      placed.emplace_back(std::move(surface), place);
    }
  }
  if (placed.empty()) throw ArtError("no picture matches");
  // The sheet's size is known only once everything is placed, which is why the surfaces are kept
  // until now.
  const Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, right, bottom, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 0x7c, 0x7c, 0x60));
  // SDL writes the clipped rectangle back into `place`, so the loop variable cannot be const.
  for (auto& [surface, place] : placed) SDL_BlitSurface(surface.get(), nullptr, sheet.get(), &place);
  if (IMG_SavePNG(sheet.get(), file.c_str()) != 0) throw ArtError(IMG_GetError());
}

}  // namespace quorvel::art
