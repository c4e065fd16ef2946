/*
 * Checks lists of path patterns against a set of existing names and stops at the first name that
 * is missing.
 */
#include "sources/required_paths.h"

namespace quorvel {
namespace {

constexpr int kHighestNumber = 9999;

// Expands the first bracket and calls itself for the rest: "a[0..1]b[x,y]" becomes "a0b[x,y]" and
// "a1b[x,y]", then four plain names to look up.
void RequirePattern(const SourceLine& line, const std::string& pattern, const std::set<std::string>& made) {
  // Without a '[' the second search starts at npos and finds nothing, so the word is looked up as
  // it stands.
  const size_t open = pattern.find('['), close = pattern.find(']', open);
  if (close == std::string::npos) return line.Require(made.contains(pattern), "'" + pattern + "' is missing");
  const auto require = [&](const std::string& choice) {
    RequirePattern(line, pattern.substr(0, open) + choice + pattern.substr(close + 1), made);
  };
  for (const std::string& choice : SplitList(pattern.substr(open + 1, close - open - 1), ',')) {
    const size_t dots = choice.find("..");
    if (dots == std::string::npos) {
      require(choice);
      continue;
    }
    // The upper end is read first and bounds the lower one, so "5..3" is an error, not an empty
    // range.
    const int last = line.Number(choice.substr(dots + 2), 0, kHighestNumber);
    for (int n = line.Number(choice.substr(0, dots), 0, last); n <= last; ++n) require(std::to_string(n));
  }
}

}  // namespace

void RequirePaths(const std::vector<SourceLine>& list, const std::set<std::string>& made) {
  for (const SourceLine& line : list) {
    for (const std::string& pattern : SplitList(line.text)) RequirePattern(line, pattern, made);
  }
}

}  // namespace quorvel
