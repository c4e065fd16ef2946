#pragma once

#include <map>
#include <memory>
#include <string>

#include "art/expression.h"

namespace quorvel::art {

// Finished pictures: plain SVG by resource path.
using Pictures = std::map<std::string, std::string>;

// Expands art sources (SVG with parts, loops and expressions) into the plain SVG that the game can rasterise.
// Mistakes throw an ArtError that names file and line.
class Studio {
 public:
  Studio();
  ~Studio();

  // Registers a source's parts and top-level variables, which all sources share.
  void Add(const std::string& name, std::string source);

  // Every <picture> of every source.
  Pictures DrawAll() const;

  // One part as a whole picture.
  std::string DrawPart(const std::string& part, const Variables& variables, double width, double height) const;

 private:
  struct Sources;
  class Expansion;
  std::unique_ptr<Sources> sources_;
};

}  // namespace quorvel::art
