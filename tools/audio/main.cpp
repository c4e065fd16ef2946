/*
 * Mixes the clips of the score files in a folder and writes them as WAV files, stopping at the
 * first error. The written paths are collected over all scores, to find duplicates and for the
 * final check against required.txt.
 */
#include <iostream>
#include <set>

#include "audio/mixer.h"
#include "sources/required_paths.h"

// Plays the scores of a folder into packaged WAV files.
int main(int argc, char** argv) {
  using namespace quorvel;
  if (argc != 3) {
    std::cerr << "usage: quorvel-audio SCORES RESOURCES\n";
    return 2;
  }
  const Path scores = argv[1], resources = argv[2];
  try {
    std::set<std::string> written;
    for (const Path& file : ListFiles(scores, "*.score")) {
      for (const audio::Clip& clip : audio::ReadScore(ReadSourceLines(file))) {
        // Checked before writing, so a second clip can't replace the first.
        if (!written.insert(clip.path).second) throw SourceError(file.string() + ": " + clip.path + " is scored twice");
        WriteProduct(resources / "audio" / (clip.path + ".wav"), audio::EncodeWav(audio::Mix(clip)));
      }
    }
    RequirePaths(ReadSourceLines(scores / "required.txt"), written);
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << '\n';
    return 1;
  }
}
