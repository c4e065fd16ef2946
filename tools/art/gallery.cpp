/*
 * Loads all SVG sources into a Studio, draws the pictures and portraits from it, and later checks
 * the set and writes it out as resource files plus one portrait pack.
 */
#include "art/gallery.h"

#include <fstream>
#include <set>

#include "art/portraits.h"
#include "art/proofs.h"
#include "sources/required_paths.h"

namespace quorvel::art {
namespace {

std::string Read(const Path& file) {
  auto text = ReadFile(file);
  if (!text) throw ArtError("cannot read " + file.string());
  return std::move(*text);
}

// Plain writes: syncing a thousand files that the build can remake would only cost time.
void Write(const Path& file, const std::string& bytes) {
  // An unchanged file is left alone and so keeps its modification time.
  if (ReadFile(file) == bytes) return;
  std::filesystem::create_directories(file.parent_path());
  // The flush comes before the stream is tested, so a failure to write buffered bytes is noticed
  // too.
  if (!(std::ofstream(file, std::ios::binary) << bytes << std::flush)) throw ArtError("cannot write " + file.string());
}

}  // namespace

Pictures DrawGallery(const Path& content) {
  Studio studio;
  for (const Path& file : ListFiles(content / "art", "*.svg")) studio.Add(file.string(), Read(file));
  Pictures pictures = studio.DrawAll();
  DrawPortraits(studio, content, pictures);
  return pictures;
}

void PackageGallery(const Pictures& pictures, const Path& content, const Path& resources) {
  std::set<std::string> paths;
  for (const auto& picture : pictures) paths.insert(picture.first);
  // Both checks run before the first write, so a missing or blank picture leaves the resources as
  // they were.
  RequirePaths(ReadSourceLines(content / "art/required.txt"), paths);
  CheckPictures(pictures);
  for (const auto& [path, svg] : pictures) {
    if (!path.starts_with("pack/")) Write(resources / (path + ".svg"), svg);
  }
  Write(resources / "database/res_pack_1.dat", EncodePortraitPack(pictures));
}

}  // namespace quorvel::art
