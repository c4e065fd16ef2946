#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quorvel::fuzz {

// libFuzzer cuts every input to its -max_len, or to 1 MiB when it guesses the limit itself, and says nothing: a seed
// longer than that is never tried whole. Says so of each seed in the folders named on the command line.
inline void WarnOfCutSeeds(int argc, char** argv) {
  constexpr std::size_t kGuessedAtMost = 1 << 20;
  std::size_t limit = kGuessedAtMost;
  constexpr std::string_view kOption = "-max_len=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kOption)) limit = std::stoul(std::string(argument.substr(kOption.size())));
  }
  std::size_t cut = 0, longest = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i], error)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
      const std::size_t size = entry.is_regular_file(error) ? entry.file_size(error) : 0;
      if (size <= limit) continue;
      std::fprintf(stderr, "seed %s has %zu bytes and is cut to %zu\n", entry.path().c_str(), size, limit);
      ++cut;
      longest = std::max(longest, size);
    }
  }
  if (cut > 0)
    std::fprintf(stderr, "%zu seeds are never tried whole; -max_len=%zu would take them all\n", cut, longest);
}

}  // namespace quorvel::fuzz
