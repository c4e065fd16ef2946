#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "art/studio.h"

namespace quorvel::art {

// A picture as the game's rasteriser draws it.
struct Raster {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* At(int x, int y) const { return &rgba[4 * static_cast<size_t>(y * width + x)]; }
};

// Draws `svg` at `scale` pixels to the unit.
Raster Rasterize(const std::string& svg, double scale);

// The same as the bytes of a PNG file.
std::string EncodePng(const std::string& svg, double scale);

// Throws unless every picture rasterises to something visible.
void CheckPictures(const Pictures& pictures);

// Writes the pictures whose paths start with one of `prefixes` side by side into a PNG file.
void WriteSheet(const Pictures& pictures, const std::vector<std::string>& prefixes, double scale,
                const std::filesystem::path& file);

}  // namespace quorvel::art
