#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"

namespace quorvel {

// A mistake in a content source. The message begins with "file:line: ".
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One line of a source, which knows where it stands so that it can be blamed.
struct SourceLine {
  std::string file;
  int number = 0;
  std::string text;

  std::string Where() const;
  [[noreturn]] void Fail(std::string_view message) const;
  void Require(bool condition, std::string_view message) const;
  // A word of this line as a number from `lowest` to `highest`.
  int Number(std::string_view word, int lowest, int highest) const;
  // A word of this line of the form RRGGBB as the opaque colour 0xRRGGBBFF.
  std::uint32_t Color(std::string_view word) const;
};

// The trimmed lines of a file, without the blank ones and those that begin with '#'.
std::vector<SourceLine> ReadSourceLines(const Path& path);

// Writes a compiler's product, making its folder first.
void WriteProduct(const Path& path, std::string_view bytes);

std::string Trimmed(std::string_view text);

// The trimmed pieces between the separators, empty ones included.
std::vector<std::string> SplitFields(std::string_view text, char separator);

// The same without the empty ones.
std::vector<std::string> SplitList(std::string_view text, char separator = ' ');

}  // namespace quorvel
