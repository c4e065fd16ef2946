#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quorvel::art {

// Turns text into outlines, since the game's rasteriser draws no SVG text.
class Lettering {
 public:
  Lettering();
  ~Lettering();

  // Path data for `text`, `size` units to the em, centred on the origin.
  std::string Outline(std::string_view text, double size) const;

 private:
  struct Font;
  std::unique_ptr<Font> font_;
};

}  // namespace quorvel::art
